/*
 * Renders the gallery through a GalleryTestHost and makes two checks. First, the "mainControl" and
 * "toolTip" descriptors must together place every registered framework control class. Second, the
 * full-size window, drawn once with each tab selected, must match its stored reference picture.
 */
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controls/LTabControl.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RenderedFrame.h"
#include "tests/tools/gallery/GalleryTestHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::GalleryTestHost;

// Walks the descriptor tree depth first, inserting each class name narrowed to std::string so the
// set can be compared with the framework class list.
void CollectClasses(const LControlDescriptor& descriptor, std::set<std::string>& classes)
{
    classes.insert(Narrow(descriptor.className));
    for (const LControlDescriptor* child : descriptor.children)
        CollectClasses(*child, classes);
}

class GalleryRenderTest : public ::testing::Test
{
protected:
    // A fixture member, so each test gets a freshly constructed host with its resources, factory
    // and measuring renderer.
    GalleryTestHost m_host;
};

// The gallery is where every framework control can be seen: a class missing from it is a gap.
TEST_F(GalleryRenderTest, PlacesEveryFrameworkControlClass)
{
    std::set<std::string> placed;
    for (const wchar_t* name : {L"mainControl", L"toolTip"})
    {
        // ASSERT ends the test on a missing descriptor, because the result is dereferenced on the
        // next line.
        const RCPtr<LControlDescriptor> descriptor = m_host.GetHostFactory()->FindControlDescriptor(name);
        ASSERT_TRUE(descriptor) << Narrow(StringW(name));
        CollectClasses(*descriptor, placed);
    }
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
        EXPECT_TRUE(placed.contains(Narrow(StringW(controlClass.name))))
            << Narrow(StringW(controlClass.name));
}

// The whole window as the 2D back-end draws it, once with each tab selected.
TEST_F(GalleryRenderTest, WholeWindowDrawnByThe2DRenderer)
{
    const RCPtr<LControl> window = m_host.GetHostFactory()->CreateTopLevelControl(L"mainControl", nullptr);
    ASSERT_TRUE(window);
    window->SetRect({0, 0, GalleryTestHost::WindowWidth, GalleryTestHost::WindowHeight});
    auto* tabs = window->FindChild<LTabControl>(L"tabs");
    ASSERT_NE(tabs, nullptr);
    // Reference names indexed by tab number; the loop bound of 4 has to match the length of this
    // array.
    const char* pictures[] = {"gallery", "gallery-lists", "gallery-meters", "gallery-menus"};
    for (std::int32_t tab = 0; tab < 4; ++tab)
    {
        // Selecting the tab directly, with no input events, is enough here because only the drawn
        // result is compared.
        ASSERT_EQ(tabs->SelectTab(tab), S_OK);
        const RCPtr<LBitmap> picture = Testing::RenderFrame(
            m_host.GetRenderer(), GalleryTestHost::WindowWidth, GalleryTestHost::WindowHeight,
            [&window](LRenderer& target, std::span<const RectL> update) { window->Draw(target, update); });
        // Every tab is compared with its own reference under the same tolerance.
        EXPECT_TRUE(Testing::MatchesReference("tools/gallery/reference", pictures[tab], picture,
                                              Testing::ImageTolerance{48, 0.02}));
    }
    window->ReleaseInternalReferences();
}

} // namespace
} // namespace Orvo
