#pragma once

#include "framework/controls/LComboMenu.h"
#include "framework/controls/LFileDropper.h"
#include "framework/controls/LMainMenu.h"
#include "framework/controls/LMenuListBoxItem.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/controls/LSplitter.h"
#include "framework/controls/LTextBox.h"
#include "tests/framework/controls/ControlsTestHost.h"
#include "tests/framework/controls/ListTestSkin.h"

#include <cstdint>
#include <string>

namespace Orvo::Test
{

// A pop-up menu 80 wide with a one-pixel frame above and below its rows, which are 16 high.
inline std::string PopupMenuXml(const std::string& name, const std::string& attributes = "")
{
    std::string xml = "<SubControl Class=\"Framework.PopupMenu\" Name=\"";
    xml.append(name).append("\" XSizeAbs=\"80\" YSizeAbs=\"20\" ClipToParent=\"False\" ").append(attributes);
    xml.append("><Skin Name=\"").append(name).append("\" LookList=\"Frame\"/>");
    xml.append("<SubControl Class=\"Framework.MenuItem\" Name=\"templateItem\" XSizeToControl=\"Client\" "
               "XSizeRel=\"1\" XSizeAbs=\"0\" YSizeAbs=\"16\"><Skin Name=\"templateItem\" "
               "LookList=\"Button\"/></SubControl></SubControl>");
    return xml;
}

// A string-table entry.
inline std::string Row(const std::string& id, const std::string& text)
{
    std::string xml = "<String ID=\"";
    xml.append(id).append("\"><Locale LCID=\"9\">").append(text).append("</Locale></String>");
    return xml;
}

// The menu classes on top of the framework's lists and buttons, with the skin's "contextMenu".
class MenuTestHost : public ControlsTestHost
{
protected:
    MenuTestHost()
    {
        m_factory->RegisterControlClass(LPopupMenu::ClassName, &LPopupMenu::Create);
        m_factory->RegisterControlClass(LMenuListBoxItem::ClassName, &LMenuListBoxItem::Create);
        m_factory->RegisterControlClass(LComboMenu::ClassName, &LComboMenu::Create);
        m_factory->RegisterControlClass(LMainMenu::ClassName, &LMainMenu::Create);
        m_factory->RegisterControlClass(LSplitterH::ClassName, &LSplitterH::Create);
        m_factory->RegisterControlClass(LSplitterV::ClassName, &LSplitterV::Create);
        m_factory->RegisterControlClass(LFileDropper::ClassName, &LFileDropper::Create);
        m_factory->RegisterControlClass(LTextBox::ClassName, &LTextBox::Create);
    }

    // The string tables (StringTable elements), then a skin whose top-level "top" (300 x 200)
    // holds the given controls, beside the skin's "contextMenu".
    void Build(const std::string& tables, const std::string& controls)
    {
        if (!tables.empty())
        {
            std::int32_t matches = 0;
            const std::string document = "<Root>" + tables + "</Root>";
            ASSERT_EQ(m_factory->LoadStringTablesFromMemory(Bytes(document), L"t.xml", 9, matches), S_OK);
        }
        std::string skin =
            "<SubControl Class=\"Test.Control\" Name=\"top\" XSizeAbs=\"300\" YSizeAbs=\"200\">";
        skin.append(controls)
            .append("</SubControl>")
            .append(PopupMenuXml("contextMenu", "IsVisible=\"False\""));
        LoadSkin(ControlLookDefinitions() + ListLookDefinitions(), skin);
        m_top = CreateTopLevel(L"top");
        ASSERT_TRUE(m_top);
    }

    // A right button press and release at a point of the control, with the pointer over it.
    void RightClick(LControl& control, std::int32_t x, std::int32_t y)
    {
        Enter(control);
        window.buttonsHeld |= 4u;
        control.OnButtonDown(MakeRC<LMouseButtonParam>(x, y, 0u, 4u, false, window.buttonsHeld).Get());
        window.buttonsHeld &= ~4u;
        control.OnButtonUp(MakeRC<LMouseButtonParam>(x, y, 0u, 4u, false, window.buttonsHeld).Get());
        Leave(control);
    }

    LPopupMenu* OpenMenu() const { return dynamic_cast<LPopupMenu*>(window.popup); }

    RCPtr<LControl> m_top;
};

} // namespace Orvo::Test
