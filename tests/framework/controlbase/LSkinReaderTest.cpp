/*
 * Tests LSkinReader through LControlFactory::LoadSkinsFromMemory, feeding it small XML skin
 * documents and checking what the factory then holds: colorizers, parts, looks, look lists, fonts
 * and the control tree. The fixture builds documents, reaches the first skin tree through Root and
 * Child, looks up named definitions in the factory's maps, and formats the last parse failure as
 * its message, " @" and its line. The cases show that root and unknown elements are passed
 * through, incomplete definitions are dropped, the first of two same-named definitions is kept,
 * per-document budgets refuse a document at the element that goes over, and a failed load returns
 * E_FAIL yet keeps what was read before.
 */
#include "framework/controlbase/LSkinReader.h"
#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LDockedPart.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/LVisualPartDescriptor.h"

#include "SkinTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

using namespace Orvo;

using Orvo::Test::Bytes;
using Orvo::Test::Narrow;

// A factory fed with small skin documents written in the tests.
class LSkinReaderTest : public ::testing::Test
{
protected:
    // The location "test.xml" is what a parse failure records as its location.
    HRESULT Load(std::string_view document)
    {
        return m_factory->LoadSkinsFromMemory(Bytes(document), L"test.xml");
    }

    // A skin root with the given controls inside, after the given definitions.
    HRESULT LoadSkin(std::string_view definitions, std::string_view controls)
    {
        // Wraps the controls in an Application element and a Skin named "Default", so SubControls
        // sit under a skin root that takes the application's name "Tavik".
        return Load(std::string("<Doc><Application Name=\"Tavik\"/>") + std::string(definitions) +
                    "<Skins><Skin Name=\"Default\">" + std::string(controls) + "</Skin></Skins></Doc>");
    }

    // Skin index 0 must exist; callers load a skin or assert the skin count first.
    RCPtr<LControlDescriptor> Root() const { return m_factory->GetSkin(0); }

    // No bounds check: callers must know the tree's shape.
    RCPtr<LControlDescriptor> Child(std::int32_t index) const { return Root()->children[index]; }

    // Uses find rather than operator[], so an absent name gives null and the map is left
    // unchanged.
    template <class T> RCPtr<T> Find(const LControlFactory::NameMap<T>& map, const wchar_t* name) const
    {
        const auto found = map.find(name);
        return found != map.end() ? found->second : nullptr;
    }

    // Gives an empty string when no failure was recorded, so a successful load compares equal to
    // "".
    std::string LastError() const
    {
        const auto* failure = m_factory->GetLastParseFailure();
        return failure != nullptr ? failure->message + " @" + std::to_string(failure->line) : "";
    }

    // Each test starts from an empty factory; the looping tests replace it per case so definitions
    // do not carry over.
    RCPtr<LControlFactory> m_factory{MakeRC<LControlFactory>(L"Tavik")};
};

// The Application root names another application, yet the factory keeps "Tavik" and still reads
// the colorizer inside.
TEST_F(LSkinReaderTest, TheRootElementIsSkippedWhateverItIs)
{
    ASSERT_EQ(
        Load("<Application Name=\"Other\"><Colorizer Name=\"A\" ColorType=\"SolidFill\" Color=\"0xFF0000\"/>"
             "</Application>"),
        S_OK);
    EXPECT_EQ(Narrow(m_factory->GetApplicationName()), "Tavik");
    const auto colorizer = Find(m_factory->GetColorizers(), L"A");
    ASSERT_TRUE(colorizer);
    EXPECT_EQ(colorizer->color, (ColorF{1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(LSkinReaderTest, ARootOfAnyKindEndsAsItStartedSkipped)
{
    // The root's end tag is skipped to match its start; a Skin nested in a SubControl root still
    // yields one skin whose child is "b", while a Look directly under a Looks root is not
    // registered.
    const struct
    {
        std::string_view document;
        std::int32_t skins;
    } cases[] = {
        {"<SubControl Class=\"K\" Name=\"a\">\n</SubControl>\n", 0},
        {"<SubControl Class=\"K\" Name=\"a\"><Skin Name=\"S\"><SubControl Class=\"K\" Name=\"b\"/>"
         "</Skin></SubControl>",
         1},
        {"<Looks><Look Name=\"L\"/></Looks>", 0},
    };
    for (const auto& c : cases)
    {
        m_factory = new LControlFactory(L"Tavik");
        // LastError is streamed so a failing case shows the parser's message.
        EXPECT_EQ(Load(c.document), S_OK) << c.document << LastError();
        EXPECT_EQ(m_factory->GetSkinCount(), c.skins) << c.document;
        EXPECT_TRUE(m_factory->GetLooks().empty()) << c.document;
        if (c.skins > 0)
        {
            EXPECT_EQ(Narrow(Child(0)->name), "b");
        }
    }
}

// Neither Wrapper nor Colorizers stops the Colorizer inside from being read.
TEST_F(LSkinReaderTest, UnknownElementsAreTransparent)
{
    ASSERT_EQ(Load("<Doc><Wrapper Name=\"x\"><Colorizers><Colorizer Name=\"A\" ColorType=\"SolidFill\" "
                   "Color=\"80\"/>"
                   "</Colorizers></Wrapper></Doc>"),
              S_OK);
    const auto colorizer = Find(m_factory->GetColorizers(), L"A");
    ASSERT_TRUE(colorizer);
    // The expectation puts the short value "80" into alpha as 128/255.
    EXPECT_EQ(colorizer->color.alpha, 128.0f / 255);
}

// S lacks GradientEndY, so it becomes a solid colorizer with a default end colour; the second G is
// ignored because the first definition of a name wins.
TEST_F(LSkinReaderTest, AGradientNeedsAllFiveGradientAttributes)
{
    ASSERT_EQ(Load("<Doc>"
                   "<Colorizer Name=\"G\" ColorType=\"LinearGradient\" Color=\"FF000000\" "
                   "GradientEndColor=\"FFFFFFFF\""
                   " GradientStartX=\"0\" GradientStartY=\"0.5\" GradientEndX=\"1\" GradientEndY=\"0.5\"/>"
                   "<Colorizer Name=\"S\" ColorType=\"RadialGradient\" Color=\"FF000000\" "
                   "GradientEndColor=\"FFFFFFFF\""
                   " GradientStartX=\"0\" GradientStartY=\"0.5\" GradientEndX=\"1\"/>"
                   "<Colorizer Name=\"G\" ColorType=\"SolidFill\" Color=\"FF00FF00\"/>"
                   "</Doc>"),
              S_OK);
    const auto gradient = Find(m_factory->GetColorizers(), L"G");
    EXPECT_EQ(gradient->kind, LColorizer::Kind::LinearGradient) << "the first definition wins";
    EXPECT_EQ(gradient->endColor, (ColorF{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(gradient->gradientStartY, 0.5f);
    const auto solid = Find(m_factory->GetColorizers(), L"S");
    EXPECT_EQ(solid->kind, LColorizer::Kind::Solid);
    EXPECT_EQ(solid->endColor, ColorF{});
}

// Each Part checks one rule: Nothing has no image and an unknown colorizer, EmptyImage has an
// empty ImageFile, Image sets a hex width and a mask without MaskLocY, and Colour uses a colorizer
// with a resize type the reader does not know.
TEST_F(LSkinReaderTest, PartsNeedAnImageOrAKnownColorizer)
{
    ASSERT_EQ(
        Load("<Doc><Colorizer Name=\"C\" ColorType=\"SolidFill\" Color=\"FFFFFFFF\"/>"
             "<Part Name=\"Nothing\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"Unknown\"/>"
             "<Part Name=\"EmptyImage\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ImageFile=\"\""
             " ImageLocX=\"1\" ImageLocY=\"2\"/>"
             "<Part Name=\"Image\" Width=\"0x10\" Height=\"8\" ResizeType=\"Center\" ImageFile=\"a.png\""
             " ImageLocX=\"1\" ImageLocY=\"2\" ColorizerName=\"C\" ColorizerAlphaMod=\"0.5\""
             " ColorizerMaskFile=\"m.png\" MaskLocX=\"3\"/>"
             "<Part Name=\"Colour\" Width=\"64\" Height=\"64\" ResizeType=\"Other\" ColorizerName=\"C\""
             " ColorizerMaskFile=\"m.png\" MaskLocX=\"3\" MaskLocY=\"4\"/>"
             "<Looks><Look Name=\"L\"><ClientPart Name=\"Nothing\" OffsetLeft=\"0\" OffsetTop=\"0\""
             " OffsetRight=\"0\" OffsetBottom=\"0\"/></Look></Looks></Doc>"),
        S_OK);
    // Both are dropped, so the look's ClientPart naming "Nothing" resolves to no part.
    EXPECT_FALSE(Find(m_factory->GetParts(), L"Nothing"));
    EXPECT_FALSE(Find(m_factory->GetParts(), L"EmptyImage"));
    const auto image = Find(m_factory->GetParts(), L"Image");
    ASSERT_TRUE(image);
    EXPECT_EQ(Narrow(image->image.file), "a.png") << "no base location was set";
    // Width "0x10" is read as hex, giving 16.
    EXPECT_EQ(image->image.width, 16);
    EXPECT_EQ(image->resizeType, LVisualPartDescriptor::ResizeType::Center);
    EXPECT_EQ(image->alphaModifier, 0.5f);
    // The mask needs both MaskLocX and MaskLocY; with only X it stays empty.
    EXPECT_TRUE(image->mask.IsEmpty()) << "MaskLocY is missing";
    const auto colour = Find(m_factory->GetParts(), L"Colour");
    EXPECT_TRUE(colour->image.IsEmpty());
    // The unknown ResizeType "Other" falls back to Stretch, and a missing ColorizerAlphaMod leaves
    // 1.
    EXPECT_EQ(colour->resizeType, LVisualPartDescriptor::ResizeType::Stretch);
    EXPECT_EQ(colour->alphaModifier, 1.0f);
    EXPECT_EQ(colour->mask.x, 3);
    // The mask takes its height from the part's Height of 64.
    EXPECT_EQ(colour->mask.height, 64);
    EXPECT_FALSE(Find(m_factory->GetLooks(), L"L")->clientPart);
}

// Shared definitions: look A is defined twice, A's third NonClientPart names an unknown part, and
// B's ClientPart lacks OffsetBottom while its TextProperties lack TextVAlign.
constexpr std::string_view LookDefinitions =
    "<Colorizer Name=\"C\" ColorType=\"SolidFill\" Color=\"FFFFFFFF\"/>"
    "<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"C\"/>"
    "<Part Name=\"Q\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"C\"/>"
    "<Looks>"
    "<Look Name=\"A\"><ClientPart Name=\"P\" OffsetLeft=\"4\" OffsetTop=\"0\" OffsetRight=\"-13\" "
    "OffsetBottom=\"0\"/>"
    "<NonClientParts><NonClientPart Name=\"Q\" OffsetLeft=\"0\" OffsetTop=\"0\" Width=\"0\"/>"
    "<NonClientPart Name=\"Q\" OffsetTop=\"10\" OffsetRight=\"0\" OffsetBottom=\"-12\" Height=\"5\"/>"
    "<NonClientPart Name=\"Missing\" OffsetTop=\"0\"/></NonClientParts>"
    "<TextProperties TextLeftRel=\"0\" TextLeftAbs=\"7\" TextRightRel=\"1\" TextRightAbs=\"-16\" "
    "TextHAlign=\"0.5\""
    " TextTopRel=\"0\" TextTopAbs=\"0\" TextBottomRel=\"1\" TextBottomAbs=\"0\" TextVAlign=\"0.5\""
    " TextForegroundPart=\"P\"/></Look>"
    "<Look Name=\"B\"><ClientPart Name=\"Q\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\"/>"
    "<TextProperties TextLeftRel=\"0\" TextLeftAbs=\"7\" TextRightRel=\"1\" TextRightAbs=\"-16\" "
    "TextHAlign=\"0.5\""
    " TextTopRel=\"0\" TextTopAbs=\"0\" TextBottomRel=\"1\" TextBottomAbs=\"0\" "
    "TextForegroundPart=\"P\"/></Look>"
    "<Look Name=\"A\"><ClientPart Name=\"Q\" OffsetLeft=\"1\" OffsetTop=\"1\" OffsetRight=\"1\" "
    "OffsetBottom=\"1\"/>"
    "</Look>"
    "</Looks>";

TEST_F(LSkinReaderTest, LooksDockTheirPartsAndKeepTheFirstDefinitionFindable)
{
    ASSERT_EQ(
        Load(std::string("<Doc>") + std::string(LookDefinitions) +
             "<LookLists><LookList Name=\"List\" NumLooks=\"2\"><Look Name=\"A\" Index=\"0\"/></LookList>"
             "</LookLists></Doc>"),
        S_OK);
    const auto a = Find(m_factory->GetLooks(), L"A");
    ASSERT_TRUE(a->clientPart);
    EXPECT_EQ(Narrow(a->clientPart->part->name), "P") << "the second A got the Q client part";
    // All four offsets give AllEdges, and the right offset keeps its negative value of -13.
    EXPECT_EQ(a->clientPart->docking.edges, DockingRecord::AllEdges);
    EXPECT_EQ(a->clientPart->docking.right, -13);
    // The NonClientPart naming "Missing" is dropped, leaving two.
    ASSERT_EQ(a->nonClientParts.GetCount(), 2);
    const DockingRecord& first = a->nonClientParts[0]->docking;
    // Only OffsetLeft and OffsetTop are given, so only those two edges are set.
    EXPECT_EQ(first.edges, DockingRecord::EdgeLeft | DockingRecord::EdgeTop);
    EXPECT_FALSE(first.hasWidth) << "a width of 0 counts as absent";
    const DockingRecord& second = a->nonClientParts[1]->docking;
    // The second part gives top, right and bottom offsets, so its edges are those three, plus a
    // Height of 5.
    EXPECT_EQ(second.edges, DockingRecord::EdgeTop | DockingRecord::EdgeRight | DockingRecord::EdgeBottom);
    EXPECT_EQ(second.bottom, -12);
    EXPECT_TRUE(second.hasHeight);
    EXPECT_EQ(second.height, 5);
    ASSERT_TRUE(a->hasTextProperties);
    EXPECT_EQ(a->text.leftAbs, 7);
    EXPECT_EQ(a->text.rightAbs, -16);
    EXPECT_EQ(a->text.vAlign, 0.5f);

    const auto b = Find(m_factory->GetLooks(), L"B");
    EXPECT_FALSE(b->clientPart) << "a client part needs all four offsets";
    EXPECT_FALSE(b->hasTextProperties) << "text properties need all eleven attributes";

    const auto list = Find(m_factory->GetLookLists(), L"List");
    // Slot 0 is the very object stored for the first A; slot 1 was never filled, so it stays null.
    EXPECT_EQ(list->GetAt(0), a.Get()) << "references find the first A";
    EXPECT_EQ(list->GetAt(1), nullptr);
}

// The first L has three slots: index 3 and -1 fall outside 0..2 and are ignored, and unknown look
// Z leaves slot 1 null. The second L with NumLooks 5 neither replaces nor refills the first. A
// negative or missing NumLooks makes no list.
TEST_F(LSkinReaderTest, LookListsAreMadeOnceAndFilledOnlyWhenNew)
{
    ASSERT_EQ(
        Load(
            std::string("<Doc>") + std::string(LookDefinitions) +
            "<LookLists>"
            "<LookList Name=\"L\" NumLooks=\"3\"><Look Name=\"A\" Index=\"0\"/><Look Name=\"B\" Index=\"2\"/>"
            "<Look Name=\"A\" Index=\"3\"/><Look Name=\"A\" Index=\"-1\"/><Look Name=\"Z\" Index=\"1\"/>"
            "</LookList>"
            "<LookList Name=\"L\" NumLooks=\"5\"><Look Name=\"B\" Index=\"0\"/></LookList>"
            "<LookList Name=\"Negative\" NumLooks=\"-1\"/>"
            "<LookList Name=\"NoCount\"/>"
            "</LookLists></Doc>"),
        S_OK);
    const auto list = Find(m_factory->GetLookLists(), L"L");
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(Narrow(list->GetAt(0)->name), "A");
    EXPECT_EQ(list->GetAt(1), nullptr);
    EXPECT_EQ(Narrow(list->GetAt(2)->name), "B");
    EXPECT_FALSE(Find(m_factory->GetLookLists(), L"Negative"));
    EXPECT_FALSE(Find(m_factory->GetLookLists(), L"NoCount"));
}

TEST_F(LSkinReaderTest, EachDocumentHasABudgetOfSlotsAndDefinitions)
{
    // Many small elements that each ask for a lot: the reader refuses the document at the
    // element that goes over, keeping what came before.
    const auto repeat = [](std::int64_t count, const std::string& element, const std::string& prefix = "n")
    {
        std::string document = "<Doc>\n";
        for (std::int64_t i = 0; i < count; ++i)
            document += "<" + element + " Name=\"" + prefix + std::to_string(i) + "\"/>\n";
        return document + "</Doc>";
    };
    const std::string slots = "LookList NumLooks=\"4096\"";
    // From the messages below, 65536 slots per document over 4096 per list gives 16 full lists.
    const std::int64_t fullLists = LSkinReader::MaxDocumentLookListSlots / LSkinReader::MaxLookListSlots;
    const std::string colorizer = "Colorizer ColorType=\"SolidFill\" Color=\"FFFFFFFF\"";
    // Every budget message ends with this fixed site suffix.
    const std::string site =
        " : Orvo::LControlFactory::XMLStartElement : ControlBase\\ControlFactory : Line 1084";
    const struct
    {
        std::string document;
        std::string error;
        std::size_t lookLists;
    } cases[] = {
        {repeat(fullLists, slots), "", fullLists},
        {repeat(fullLists + 1, slots),
         "Runtime Error : Skin Budget Exceeded : more than 65536 look-list slots in one document" + site +
             " @" + std::to_string(fullLists + 2),
         fullLists},
        {"<Doc><LookList Name=\"Huge\" NumLooks=\"4097\"/></Doc>",
         "Runtime Error : Skin Budget Exceeded : a LookList of more than 4096 slots" + site + " @1", 0},
        {repeat(5,
                "Part Width=\"4096\" Height=\"4096\" ResizeType=\"Tile\" ImageFile=\"a.png\" ImageLocX=\"0\" "
                "ImageLocY=\"0\""),
         "Runtime Error : Skin Budget Exceeded : more than 67108864 part pixels in one document" + site +
             " @6",
         0},
        {repeat(LSkinReader::MaxDocumentDefinitions + 1, colorizer),
         "Runtime Error : Skin Budget Exceeded : more than 65536 definitions in one document" + site + " @" +
             std::to_string(LSkinReader::MaxDocumentDefinitions + 2),
         0},
    };
    for (const auto& c : cases)
    {
        m_factory = new LControlFactory(L"Tavik");
        // E_FAIL is expected exactly when the case names an error.
        EXPECT_EQ(Load(c.document), c.error.empty() ? S_OK : E_FAIL);
        EXPECT_EQ(LastError(), c.error);
        EXPECT_EQ(m_factory->GetLookLists().size(), c.lookLists);
        // The budget is per document: the next one starts afresh.
        EXPECT_EQ(Load(repeat(fullLists, slots, "next")), S_OK);
        EXPECT_EQ(m_factory->GetLookLists().size(), c.lookLists + fullLists);
    }
    // The last case's factory still holds the 65536 colorizers read before the one that went over.
    EXPECT_EQ(m_factory->GetColorizers().size(),
              static_cast<std::size_t>(LSkinReader::MaxDocumentDefinitions));
}

// Children are sorted by LayoutOrder; a1 and a2 tie at 1 and keep document order.
TEST_F(LSkinReaderTest, SubControlsBuildATreeSortedByLayoutOrder)
{
    ASSERT_EQ(
        LoadSkin("",
                 "<SubControl Class=\"K\" Name=\"top\" TabStop=\"5\" IsVisible=\"False\" LayoutOrder=\"0x10\""
                 " Z_Order=\"0x10\" XPositionAbs=\"0x10\" YPositionAbs=\"22\">"
                 "<SubControl Class=\"K\" Name=\"c\" LayoutOrder=\"3\"/>"
                 "<SubControl Class=\"K\" Name=\"a1\" LayoutOrder=\"1\" TabStop=\"-1\" IsVisible=\"true\"/>"
                 "<SubControl Class=\"K\" Name=\"b\" LayoutOrder=\"2\"/>"
                 "<SubControl Class=\"K\" Name=\"a2\" LayoutOrder=\"1\"/>"
                 "</SubControl>"),
        S_OK);
    ASSERT_EQ(m_factory->GetSkinCount(), 1);
    const auto root = Root();
    // The skin root is a synthetic Application descriptor named after the application, with no
    // layout.
    EXPECT_EQ(Narrow(root->className), "Application");
    EXPECT_EQ(Narrow(root->name), "Tavik");
    EXPECT_FALSE(root->layout);
    const auto top = Child(0);
    EXPECT_EQ(top->parent, root.Get());
    // TabStop and IsVisible on a control directly under the skin root are ignored; the
    // expectations also leave Z order and the X position at 0, while LayoutOrder "0x10" reads as
    // 16.
    EXPECT_EQ(top->layout->tabStop, 0) << "not read below a skin root";
    EXPECT_TRUE(top->layout->visible) << "not read below a skin root";
    EXPECT_EQ(top->layout->layoutOrder, 16);
    EXPECT_EQ(top->layout->zOrder, 0);
    EXPECT_EQ(top->layout->positionX.absolute, 0.0);
    EXPECT_EQ(top->layout->positionY.absolute, 22.0);
    std::string order;
    for (const LControlDescriptor* child : top->children)
        order += Narrow(child->name) + " ";
    EXPECT_EQ(order, "a1 a2 b c ");
    EXPECT_EQ(top->children[0]->layout->tabStop, -1);
    // a1's lowercase "true" leaves it invisible.
    EXPECT_FALSE(top->children[0]->layout->visible) << "only \"True\" is true";
}

TEST_F(LSkinReaderTest, LayoutAttributesAndTheirDefaults)
{
    ASSERT_EQ(
        LoadSkin("",
                 "<SubControl Class=\"K\" Name=\"p\">"
                 "<SubControl Class=\"K\" Name=\"plain\"/>"
                 "<SubControl Class=\"K\" Name=\"full\" ClipToParent=\"False\" XIsDocked=\"True\""
                 " XPlacementAnchor=\"0.5\" XPositionToControl=\"plain\" XPositionRel=\"0.5\""
                 " YPositionToControl=\"Screen\" XSizeToControl=\"Active Window\" XSizeRel=\"1\""
                 " XSizeAbs=\"80\" YSizeToControl=\"plain\" XMinSizeRel=\"55\" YMaxSizeToControl=\"plain\""
                 " YMaxSizeAbs=\"-3\" TextDecoration=\"under\" TextOverflowXType=\"Wrap\""
                 " TextOverflowYType=\"Wrap\"/>"
                 "</SubControl>"),
        S_OK);
    // An element with no layout attributes: clipped, enabled, positioned against the client area,
    // sized against itself at 16 by 40, and clipping text.
    const auto& plain = *Child(0)->children[0]->layout;
    EXPECT_TRUE(plain.clipToParent);
    EXPECT_TRUE(plain.enabled);
    EXPECT_EQ(plain.positionX.reference, PositionReference::ClientArea);
    EXPECT_EQ(plain.sizeX.reference, SizeReference::Self);
    EXPECT_EQ(plain.sizeX.absolute, 16.0);
    EXPECT_EQ(plain.sizeY.absolute, 40.0);
    EXPECT_FALSE(plain.minX.refersToControl);
    EXPECT_EQ(plain.textOverflowX, LLayoutDescriptor::TextOverflow::Clip);

    const auto& full = *Child(0)->children[1]->layout;
    EXPECT_FALSE(full.clipToParent);
    EXPECT_TRUE(full.dockedX);
    EXPECT_EQ(full.positionX.anchor, 0.5f);
    EXPECT_EQ(full.positionX.reference, PositionReference::Sibling);
    EXPECT_EQ(Narrow(full.positionX.referenceName), "plain");
    // "Screen" maps to ParentFrame, "Active Window" to ClientArea, and a sibling's name to
    // Sibling.
    EXPECT_EQ(full.positionY.reference, PositionReference::ParentFrame);
    EXPECT_EQ(full.sizeX.reference, SizeReference::ClientArea);
    EXPECT_EQ(full.sizeX.absolute, 80.0);
    EXPECT_EQ(full.sizeY.reference, SizeReference::Sibling);
    EXPECT_EQ(full.minX.relative, 55.0f);
    EXPECT_TRUE(full.maxY.refersToControl);
    EXPECT_EQ(full.maxY.absolute, -3.0);
    EXPECT_EQ(Narrow(full.textDecoration), "under");
    EXPECT_EQ(full.textOverflowX, LLayoutDescriptor::TextOverflow::Wrap);
    // Wrap is taken for horizontal overflow only; vertically it falls back to Clip.
    EXPECT_EQ(full.textOverflowY, LLayoutDescriptor::TextOverflow::Clip) << "Wrap is not a vertical overflow";
}

TEST_F(LSkinReaderTest, SkinsTakeFontsLookListsAndTranslations)
{
    std::int32_t matches = 0;
    // The string tables are loaded with locale 0x0011, which chooses the matching FontLocale block
    // below.
    ASSERT_EQ(m_factory->LoadStringTablesFromMemory(Bytes("<T/>"), L"t.xml", 0x0011, matches), S_OK);
    // Translations under 0x0012 are ignored; under 0x0011 the first one for Arial wins, so "Later"
    // is dropped.
    ASSERT_EQ(
        Load("<Doc><Application Name=\"Tavik\"/>"
             "<LookLists><LookList Name=\"LL\" NumLooks=\"1\"/></LookLists>"
             "<Skins><Skin Name=\"Default\" FontName=\"Arial\" FontSize=\"9\" FontStyle=\"0\">"
             "<FontLocale LCID=\"0x0012\"/><FontXLat Name=\"Arial\" XLat=\"Gulim\"/>"
             "<FontLocale LCID=\"0x0011\"/><FontXLat Name=\"Arial\" XLat=\"MS Gothic\"/>"
             "<FontXLat Name=\"Arial\" XLat=\"Later\"/>"
             "<SubControl Class=\"K\" Name=\"a\" FontName=\"Arial\" FontSize=\"11.25\" FontStyle=\"0x5\""
             " FontSizeIsRelative=\"True\" FontInheritsFromParent=\"True\">"
             "<Skin Name=\"a\" LookList=\"LL\"/>"
             "<SubControl Class=\"K\" Name=\"b\" FontSizeIsRelative=\"True\"><Skin Name=\"b\" "
             "LookList=\"No\"/>"
             "</SubControl>"
             "<SubControl Class=\"K\" Name=\"c\"/>"
             "</SubControl>"
             "</Skin></Skins></Doc>"),
        S_OK);
    const auto& rootSkin = *Root()->skin;
    // The root skin's font name is translated while loading, not when used.
    EXPECT_EQ(Narrow(rootSkin.fontName), "MS Gothic") << "translated at once";
    EXPECT_EQ(rootSkin.fontSize, 9.0f);
    EXPECT_EQ(rootSkin.fontStyle, 0);
    ASSERT_EQ(m_factory->GetFontTranslations().size(), 1u);
    EXPECT_EQ(Narrow(m_factory->GetFontTranslations().begin()->second), "MS Gothic");

    const auto& a = *Child(0)->skin;
    EXPECT_EQ(Narrow(a.fontName), "MS Gothic");
    EXPECT_EQ(a.fontSize, 11.25f);
    EXPECT_EQ(a.fontStyle, 5);
    EXPECT_TRUE(a.fontSizeIsRelative);
    EXPECT_TRUE(a.fontInheritsFromParent);
    // LookList "LL" resolves to the list defined earlier in the same document.
    EXPECT_EQ(a.lookList, Find(m_factory->GetLookLists(), L"LL"));

    const auto& b = *Child(0)->children[0]->skin;
    // b asks for a relative size without a FontSize, so the flag is cleared; its style defaults to
    // -1.
    EXPECT_FALSE(b.fontSizeIsRelative) << "forced off without FontSize";
    EXPECT_EQ(b.fontStyle, -1);
    EXPECT_TRUE(b.fontName.IsEmpty());
    // The unknown LookList "No" leaves the look list null.
    EXPECT_FALSE(b.lookList);
    // c has no Skin element, so it gets no skin descriptor.
    EXPECT_FALSE(Child(0)->children[1]->skin) << "no Skin element";
}

TEST_F(LSkinReaderTest, CreateParametersKeepTheirWholeText)
{
    // Entities are decoded and whitespace kept; the later LABEL overwrites the earlier, an empty
    // or missing ID is refused, and text outside CreateParamList is ignored, so two entries
    // remain.
    ASSERT_EQ(LoadSkin("", "<SubControl Class=\"K\" Name=\"a\"><CreateParamList>"
                           "<CreateParam ID=\"LABEL\">a&amp;b</CreateParam>"
                           "<CreateParam ID=\"MULTI\">one\n  two</CreateParam>"
                           "<CreateParam ID=\"LABEL\">x&lt;y</CreateParam>"
                           "<CreateParam ID=\"\">refused</CreateParam>"
                           "<CreateParam>no key</CreateParam>"
                           "</CreateParamList>outside</SubControl>"),
              S_OK);
    const auto& parameters = Child(0)->createParameters;
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->GetEntries().size(), 2u);
    StringW value;
    ASSERT_TRUE(parameters->GetString(L"LABEL", value));
    EXPECT_EQ(Narrow(value), "x<y");
    ASSERT_TRUE(parameters->GetString(L"MULTI", value));
    EXPECT_EQ(Narrow(value), "one\n  two");
}

TEST_F(LSkinReaderTest, ABadSubControlStopsTheReadingButKeepsWhatCameBefore)
{
    ASSERT_EQ(LoadSkin("<Colorizer Name=\"C\" ColorType=\"SolidFill\" Color=\"FFFFFFFF\"/>",
                       "<SubControl Class=\"K\" Name=\"a\"/>\n<SubControl Name=\"b\"/>"),
              E_FAIL);
    EXPECT_EQ(LastError(),
              "Runtime Error : Bad Subcontrol Element : Orvo::LControlFactory::XMLStartElement : "
              "ControlBase\\ControlFactory : Line 1084 @2");
    EXPECT_EQ(Narrow(m_factory->GetLastParseFailure()->location), "test.xml");
    // The colorizer and the first child read before the failure stay registered.
    EXPECT_TRUE(Find(m_factory->GetColorizers(), L"C"));
    ASSERT_EQ(m_factory->GetSkinCount(), 1);
    EXPECT_EQ(Root()->children.GetCount(), 1);
}

// Each case must fail with the parser's or reader's message, after which an 8 MiB attribute value
// still loads in full.
TEST_F(LSkinReaderTest, HostileDocumentsEndInACleanError)
{
    // Nested entity declarations: the DOCTYPE is refused outright, so none of them is expanded.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<lolz><CreateParamList><CreateParam ID=\"x\">&lol3;</CreateParam></CreateParamList>"
        "</lolz>";
    // A DOCTYPE declaring an external entity is refused with the same message.
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
        "<d>&e;</d>";
    std::string deep;
    // 100000 open tags exceed the nesting limit.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const std::string hugeAttribute = "<Doc><Application Name=\"" + std::string(8 << 20, 'x') + "\"/></Doc>";
    const struct
    {
        std::string document;
        std::string error;
    } cases[] = {
        {laughs, "document type declarations are not allowed @1"},
        {external, "document type declarations are not allowed @1"},
        {"<Doc>" + deep, "elements nested too deeply @1"},
        {"<Doc><SubControl Class=\"K\" Name=\"a\"/></Doc>",
         "Runtime Error : SubControl outside a skin : Orvo::LControlFactory::XMLStartElement : "
         "ControlBase\\ControlFactory : Line 1084 @1"},
        {"<Doc>&undefined;</Doc>", "undefined entity @1"},
        {"<Doc>\n<Open></Doc>", "mismatched tag @2"},
        {"", "no element found @1"},
        {std::string("<Doc>\0</Doc>", 12), "not well-formed (invalid token) @1"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Load(c.document), E_FAIL);
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_EQ(Load(hugeAttribute), S_OK);
    // 8 << 20 is 8388608 characters, all kept in the application name.
    EXPECT_EQ(m_factory->GetApplicationName().GetLength(), 8 << 20);
}

} // namespace
