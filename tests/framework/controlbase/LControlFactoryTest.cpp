/*
 * Tests for LControlFactory covering registration of create functions by class name, resolving a
 * descriptor's create function, loading skin documents from memory, embedded resources or files,
 * and lookups in what was loaded. Registrations are told apart only by function address, so the
 * registered functions are compared and never called. LoadedFactoryTest gives each test its own
 * factory and a Load helper that parses skin text from memory. The expectations pin down the
 * ordering rules: the first registration of a class wins, top-level lookups search the current
 * skin from its last entry, and a failed load leaves a failure message behind.
 */
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/SkinDump.h"
#include "resources/EmbeddedResources.h"

#include "SkinTestText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

namespace
{

using namespace Orvo;

using Orvo::Test::Bytes;
using Orvo::Test::Narrow;

// Stand-ins whose addresses tell registrations apart; never called, since no control class
// exists at this layer.
void FirstCreator() {}
void SecondCreator() {}

// Casts a plain void() function to the create-function type so that distinct addresses can be
// compared with ==; the result is only compared, never invoked.
ControlCreateFunction Creator(void (*function)())
{
    return reinterpret_cast<ControlCreateFunction>(function);
}

// Builds a bare descriptor with only the class name set, which is all GetControlCreateFunction
// looks at here.
RCPtr<LControlDescriptor> Descriptor(const wchar_t* className)
{
    auto descriptor = MakeRC<LControlDescriptor>();
    descriptor->className = className;
    return descriptor;
}

TEST(LControlFactoryTest, TheFirstRegistrationOfAClassStays)
{
    auto factory = MakeRC<LControlFactory>(L"Tavik");
    EXPECT_EQ(factory->RegisterControlClass(L"Framework.Button", Creator(FirstCreator)), S_OK);
    // The duplicate registration still returns S_OK; it is ignored rather than reported, as the
    // next two checks show.
    EXPECT_EQ(factory->RegisterControlClass(L"Framework.Button", Creator(SecondCreator)), S_OK);
    const auto button = Descriptor(L"Framework.Button");
    // Resolving by class name also stores the function in the descriptor's createFunction, which
    // the following check relies on.
    EXPECT_EQ(factory->GetControlCreateFunction(*button), Creator(FirstCreator));
    EXPECT_EQ(button->createFunction, Creator(FirstCreator));
}

TEST(LControlFactoryTest, AnUnregisteredClassRaisesEveryTime)
{
    auto factory = MakeRC<LControlFactory>(L"Tavik");
    const auto unknown = Descriptor(L"Framework.Unknown");
    // Runs the lookup twice so that a failed lookup is shown to cache nothing: the second attempt
    // raises again instead of returning a remembered null.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            factory->GetControlCreateFunction(*unknown);
            FAIL() << "no error raised";
        }
        catch (const std::runtime_error& error)
        {
            // The whole message is compared, including the source location the factory reports, so
            // any change to that text breaks this test.
            EXPECT_STREQ(error.what(), "Runtime Error : Orvo::LControlFactory::GetControlCreateFunction : "
                                       "ControlBase\\ControlFactory : Line 50");
        }
        EXPECT_EQ(unknown->createFunction, nullptr);
    }
}

class LoadedFactoryTest : public ::testing::Test
{
protected:
    void Load(std::string_view skin)
    {
        // An ASSERT failure inside a helper returns only from Load; the calling test body carries
        // on after it.
        ASSERT_EQ(m_factory->LoadSkinsFromMemory(Bytes(skin), L"test.xml"), S_OK);
    }

    RCPtr<LControlFactory> m_factory{MakeRC<LControlFactory>(L"Tavik")};
};

TEST_F(LoadedFactoryTest, TopLevelDescriptorsAreFoundFromTheLast)
{
    // Two top-level controls share the name twin; the lookup returns B, the later one, and does
    // not descend into children, so inner is not found.
    Load("<D><Skin Name=\"S\"><SubControl Class=\"A\" Name=\"twin\" LayoutOrder=\"1\"/>"
         "<SubControl Class=\"B\" Name=\"twin\" LayoutOrder=\"2\"><SubControl Class=\"C\" Name=\"inner\"/>"
         "</SubControl></Skin></D>");
    const auto found = m_factory->FindControlDescriptor(L"twin");
    ASSERT_TRUE(found);
    EXPECT_EQ(Narrow(found->className), "B");
    EXPECT_FALSE(m_factory->FindControlDescriptor(L"inner"));
    EXPECT_FALSE(m_factory->FindControlDescriptor(L"none"));
}

TEST_F(LoadedFactoryTest, EachTopLevelSkinIsARootAndTheFirstIsCurrent)
{
    // Each Skin element becomes its own root, and the GetSkin(1) check shows the preceding
    // Application's Name ends up as that root's name. Lookups follow the current index, which
    // starts at 0.
    Load("<D><Application Name=\"One\"/><Skin Name=\"S1\"><SubControl Class=\"A\" Name=\"x\"/></Skin>"
         "<Application Name=\"Two\"/><Skin Name=\"S2\"><SubControl Class=\"B\" Name=\"x\"/></Skin></D>");
    ASSERT_EQ(m_factory->GetSkinCount(), 2);
    EXPECT_EQ(m_factory->GetCurrentSkinIndex(), 0);
    EXPECT_EQ(Narrow(m_factory->GetSkin(1)->name), "Two");
    EXPECT_EQ(Narrow(m_factory->FindControlDescriptor(L"x")->className), "A");
    m_factory->SetCurrentSkinIndex(1);
    EXPECT_EQ(Narrow(m_factory->FindControlDescriptor(L"x")->className), "B");
    // An index one past the end gives an empty result rather than raising.
    EXPECT_FALSE(m_factory->GetSkin(2));
}

TEST_F(LoadedFactoryTest, AClonedDescriptorSharesAllButNameAndLayout)
{
    Load("<D><Skin Name=\"S\"><SubControl Class=\"Framework.ListBox\" Name=\"list\">"
         "<SubControl Class=\"Framework.ListBoxItem\" Name=\"templateItem\"><Skin Name=\"t\"/>"
         "<CreateParamList><CreateParam ID=\"LABEL\">x</CreateParam></CreateParamList>"
         "<SubControl Class=\"Framework.Label\" Name=\"text\"/></SubControl></SubControl></Skin></D>");
    // The source is the template item, the list's first child, so it has a parent, a skin, create
    // parameters and a child of its own.
    const RCPtr<LControlDescriptor> source = m_factory->FindControlDescriptor(L"list")->children[0];
    const auto layout = MakeRC<LLayoutDescriptor>();
    // Only the name and the layout are replaced. Every other field checked below compares equal to
    // the source's, and the child entry is the very same one.
    const auto clone = m_factory->CloneControlDescriptor(*source, layout, L"item7");
    EXPECT_EQ(Narrow(clone->name), "item7");
    EXPECT_EQ(clone->className, source->className);
    EXPECT_EQ(clone->parent, source->parent);
    EXPECT_EQ(clone->layout, layout);
    EXPECT_EQ(clone->skin, source->skin);
    EXPECT_EQ(clone->createParameters, source->createParameters);
    ASSERT_EQ(clone->children.GetCount(), 1);
    EXPECT_EQ(clone->children[0], source->children[0]);
}

TEST_F(LoadedFactoryTest, SkinFontOverridesOnlyWhatTheSkinGives)
{
    // The skin gives a name and a size of 0.5 but no style. Only the name is taken, and the first
    // call returns false after that replacement.
    Load("<D><Skin Name=\"S\" FontName=\"Arial\" FontSize=\"0.5\"/></D>");
    StringW name(L"Sans");
    float size = 8.0f;
    std::int32_t style = 2;
    EXPECT_FALSE(m_factory->GetSkinFont(name, size, style));
    EXPECT_EQ(Narrow(name), "Arial");
    EXPECT_EQ(size, 8.0f) << "sizes below 1 do not count";
    EXPECT_EQ(style, 2);
    // The name now already matches the skin's, so this call changes nothing and returns true.
    EXPECT_TRUE(m_factory->GetSkinFont(name, size, style)) << "nothing left to replace";
}

TEST(LControlFactoryTest, ResourceLocationsNameUpperCaseResources)
{
    // Registers the embedded catalog before loading, because the "::" locations below are resolved
    // through it.
    ResourceCatalog::Register(EmbeddedResources());
    auto factory = MakeRC<LControlFactory>(L"Tavik");
    // A name containing a space matches no embedded document. The load fails with a recorded
    // message and leaves no skins.
    EXPECT_EQ(factory->LoadSkins(L"::app skins.xml"), E_FAIL);
    const auto* failure = factory->GetLastParseFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->message, "no such embedded document");
    EXPECT_EQ(factory->GetSkinCount(), 0);

    // The streamed note shows that "::app.skins" is expected to name the resource APP_SKINS.
    EXPECT_EQ(factory->LoadSkins(L"::app.skins"), S_OK) << "APP_SKINS";
    // A plain path is opened as a file; a missing one fails with its own message.
    EXPECT_EQ(factory->LoadSkins(L"/nonexistent/Skins.xml"), E_FAIL);
    EXPECT_EQ(factory->GetLastParseFailure()->message, "cannot be opened");
}

} // namespace
