#include "framework/controls/LComboBox.h"
#include "framework/controls/LListBox.h"
#include "framework/renderer/LGDIRenderContextInfo.h"
#include "framework/renderer/LGDIRenderer.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ListTestSkin.h"
#include "tests/support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

using Orvo::Test::ControlLookDefinitions;
using Orvo::Test::ControlsTestHost;
using Orvo::Test::FillRows;
using Orvo::Test::ListBoxXml;
using Orvo::Test::ListLookDefinitions;

constexpr int Width = 240;
constexpr int Height = 120;

// Row faces show the item slots' plain colours (cool when off, warm when selected), so the
// pictures hold no text.
class LListBoxRenderTest : public ControlsTestHost
{
protected:
    void Create(const std::string& controls)
    {
        window.clientWidth = Width;
        window.clientHeight = Height;
        LoadSkin(ControlLookDefinitions() + ListLookDefinitions(),
                 "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"" + std::to_string(Width) +
                     "\" YSizeAbs=\"" + std::to_string(Height) + "\">" + controls + "</SubControl>");
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
    }

    RCPtr<LBitmap> Draw()
    {
        const RCPtr<LGDIRenderer> renderer = MakeRC<LGDIRenderer>();
        RCPtr<LRenderContextInfo> info;
        renderer->InitRenderContextInfo({0, 0, Width, Height}, nullptr, info);
        info->SetUpdateRegion({{0, 0, Width, Height}});
        EXPECT_EQ(renderer->BeginDraw(info), 0);
        renderer->PushState({0, 0, 1.0 * Width, 1.0 * Height}, {0, 0, 1.0 * Width, 1.0 * Height}, nullptr,
                            false);
        const RectL all{0, 0, Width, Height};
        m_top->Draw(*renderer, std::span<const RectL>(&all, 1));
        renderer->PopState();
        EXPECT_EQ(renderer->EndDraw(), 0);
        return dynamic_cast<LGDIRenderContextInfo&>(*info).CopyBackBuffer();
    }

    static std::string Combo(const std::string& name, int x)
    {
        return "<SubControl Class=\"Framework.ComboBox\" Name=\"" + name +
               "\" TabStop=\"1\" XPositionAbs=\"" + std::to_string(x) +
               "\" YPositionAbs=\"10\" XSizeAbs=\"100\" YSizeAbs=\"20\">" + "<Skin Name=\"" + name +
               "\" LookList=\"Button\"/>" +
               ListBoxXml("listBox", 100, 40,
                          "IsVisible=\"False\" ClipToParent=\"False\" YPositionToControl=\"Parent\" "
                          "YPositionRel=\"1\"",
                          "Frame") +
               "</SubControl>";
    }

    RCPtr<LControl> m_top;
};

// A closed combo box at the left and an open one at the right, its list of 4 rows below it with
// the third row selected.
TEST_F(LListBoxRenderTest, ComboBoxClosedAndOpen)
{
    Create(Combo("closed", 10) + Combo("open", 130));
    for (const wchar_t* name : {L"closed", L"open"})
        FillRows(*m_top->FindChild<LComboBox>(name)->GetListBox(), 4);
    auto* open = m_top->FindChild<LComboBox>(L"open");
    open->SetSelection(2);
    ASSERT_EQ(open->OpenOrClose(true), S_OK);
    ASSERT_TRUE(open->IsOpen());
    EXPECT_TRUE(Testing::MatchesReference("framework/controls/reference", "combobox-closed-open", Draw()));
}

// Ten rows in a list 4 rows high scrolled to row 2: rows 2 to 4 selected, then row 4, the caret,
// deselected, which moves the caret back to row 3; the vertical bar lies beside the rows.
TEST_F(LListBoxRenderTest, ListBoxWithASelectionAndACaret)
{
    Create(ListBoxXml("list", 120, 64, "XPositionAbs=\"10\" YPositionAbs=\"10\""));
    auto* list = m_top->FindChild<LListBox>(L"list");
    FillRows(*list, 10);
    list->SetMultipleSelection(true);
    list->SelectRange(2, 4, true);
    list->DeselectItem(4);
    list->EnsureVisible(5);
    ASSERT_EQ(list->GetTopRow(), 2);
    EXPECT_EQ(list->GetCaretRow(), 3);
    EXPECT_TRUE(Testing::MatchesReference("framework/controls/reference", "listbox-selection", Draw()));
}

} // namespace
} // namespace Orvo
