#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LCheckedComboBox.h"
#include "framework/controls/LCheckedListBox.h"
#include "framework/controls/LCheckedListBoxItem.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LComboSlider.h"
#include "framework/controls/LLabel.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LMultiColumnListBox.h"
#include "framework/controls/LPanel.h"
#include "framework/controls/LScrollbar.h"
#include "framework/notification/KeyCode.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/StringConversion.h"
#include "tests/framework/controlbase/ControlTestHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Orvo::Test
{

// Writes down, in order, the notifications of the controls it listens to, as "name:NID_..." with
// the new value after value changes ("b:NID_VALUE_CHANGE=1").
class NotificationLog : public LNotificationClient
{
public:
    void Listen(LControl& control, std::initializer_list<const wchar_t*> identifiers)
    {
        for (const wchar_t* identifier : identifiers)
            Register(&control, identifier);
    }

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        const auto* control = dynamic_cast<LControl*>(sender);
        std::string entry = (control != nullptr ? Narrow(control->GetName()) : "?") + ":" +
                            Narrow(StringW(notification->GetIdentifier()));
        if (const auto* value = notification->GetParameterAs<LValueParam>())
        {
            std::ostringstream text;
            text << "=" << value->normalizedValue;
            entry += text.str();
        }
        entries.push_back(entry);
        return S_OK;
    }

    // The entries so far, then forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(entries);
        return taken;
    }

    std::vector<std::string> entries;
};

// Colours and looks for the tests: the look list "Button" fills the 14 button slots with looks
// "Slot0" to "Slot13", each a plain colour of its own (off half cool, on half warm; the focused
// slots darker, the pressed ones darkest); "Label" is one look whose text box spans the whole
// width, "Label.Inset" one that leaves 10 pixels on either side, "Label.NoText" one without text.
inline std::string ControlLookDefinitions()
{
    static constexpr const char* Colours[] = {"FF9090A0", "FF80B0FF", "FF2050C0", "FF606880", "FF5080C0",
                                              "FF103080", "FFC8C8C8", "FFE0A040", "FFFFC060", "FFC06000",
                                              "FFA07020", "FFC09030", "FF804000", "FFD8C8B8"};
    std::string colorizers =
        "<Colorizers><Colorizer Name=\"Ink\" ColorType=\"SolidFill\" Color=\"0xFF000000\"/>";
    std::string parts =
        "<Parts><Part Name=\"Ink\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"Ink\"/>";
    std::string looks = "<Looks>";
    std::string list = "<LookLists><LookList Name=\"Button\" NumLooks=\"14\">";
    for (int slot = 0; slot < 14; ++slot)
    {
        const std::string name = "Slot" + std::to_string(slot);
        colorizers +=
            "<Colorizer Name=\"" + name + "\" ColorType=\"SolidFill\" Color=\"0x" + Colours[slot] + "\"/>";
        parts += "<Part Name=\"" + name + "\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"" +
                 name + "\"/>";
        looks += "<Look Name=\"" + name + "\"><ClientPart Name=\"" + name +
                 "\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" OffsetBottom=\"0\"/></Look>";
        list += "<Look Name=\"" + name + "\" Index=\"" + std::to_string(slot) + "\"/>";
    }
    const auto labelLook = [](const std::string& name, int inset)
    {
        return "<Look Name=\"" + name +
               "\"><ClientPart Name=\"Slot0\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" "
               "OffsetBottom=\"0\"/>"
               "<TextProperties TextLeftRel=\"0\" TextLeftAbs=\"" +
               std::to_string(inset) + "\" TextRightRel=\"1\" TextRightAbs=\"" + std::to_string(-inset) +
               "\" TextHAlign=\"0\" TextTopRel=\"0\" TextTopAbs=\"0\" TextBottomRel=\"1\" TextBottomAbs=\"0\""
               " TextVAlign=\"0.5\" TextForegroundPart=\"Ink\"/></Look>";
    };
    looks += labelLook("Label", 0) + labelLook("Label.Inset", 10) + "</Looks>";
    list += "</LookList>";
    for (const char* name : {"Label", "Label.Inset"})
        list += std::string("<LookList Name=\"") + name + "\" NumLooks=\"1\"><Look Name=\"" + name +
                "\" Index=\"0\"/></LookList>";
    list += "<LookList Name=\"Label.NoText\" NumLooks=\"1\"><Look Name=\"Slot0\" Index=\"0\"/></LookList>";
    return colorizers + "</Colorizers>" + parts + "</Parts>" + looks + list + "</LookLists>";
}

// The control-base test host with the framework's buttons, labels, scroll bars and panels registered, and the
// input calls a root window makes, in the control's own coordinates.
class ControlsTestHost : public ControlTestHost
{
public:
    ControlsTestHost()
    {
        m_factory->RegisterControlClass(LButton::ClassName, &LButton::Create);
        m_factory->RegisterControlClass(LLabel::ClassName, &LLabel::Create);
        m_factory->RegisterControlClass(LScrollbar::ClassName, &LScrollbar::Create);
        m_factory->RegisterControlClass(LPanel::ClassName, &LPanel::Create);
        m_factory->RegisterControlClass(L"Framework.ScrollChannel", &LPanel::Create);
        m_factory->RegisterControlClass(LListBox::ClassName, &LListBox::Create);
        m_factory->RegisterControlClass(LListBoxItem::ClassName, &LListBoxItem::Create);
        m_factory->RegisterControlClass(LComboBox::ClassName, &LComboBox::Create);
        m_factory->RegisterControlClass(LCheckedListBox::ClassName, &LCheckedListBox::Create);
        m_factory->RegisterControlClass(LCheckedListBoxItem::ClassName, &LCheckedListBoxItem::Create);
        m_factory->RegisterControlClass(LCheckedComboBox::ClassName, &LCheckedComboBox::Create);
        m_factory->RegisterControlClass(LComboSlider::ClassName, &LComboSlider::Create);
        m_factory->RegisterControlClass(LMultiColumnListBox::ClassName, &LMultiColumnListBox::Create);
        m_factory->RegisterControlClass(LListBox::NoScrollClassName, &LListBox::Create);
    }

    // The document's definitions, then one skin named "Test" holding the given SubControl elements.
    void LoadSkin(std::string_view definitions, std::string_view controls)
    {
        ControlTestHost::LoadSkin(definitions);
        LoadControls(controls);
    }

    static void Enter(LControl& control) { control.OnPointerEntered(); }
    static void Leave(LControl& control) { control.OnPointerLeft(); }
    void Press(LControl& control, std::int32_t x = 5, std::int32_t y = 5)
    {
        window.buttonsHeld |= 1u;
        control.OnButtonDown(MakeRC<LMouseButtonParam>(x, y, 0u, 1u, false, window.buttonsHeld).Get());
    }
    static void Move(LControl& control, std::int32_t x, std::int32_t y)
    {
        control.OnPointerMoved(MakeRC<LPointWithModifiersParam>(x, y, 0u).Get());
    }
    void Release(LControl& control, std::int32_t x = 5, std::int32_t y = 5)
    {
        window.buttonsHeld &= ~1u;
        control.OnButtonUp(MakeRC<LMouseButtonParam>(x, y, 0u, 1u, false, window.buttonsHeld).Get());
    }
    // A key going down or up on the control, with modifiers in the input layer's bits.
    static HRESULT Key(LControl& control, std::int32_t virtualKey, bool down, std::uint32_t modifiers = 0)
    {
        const KeyCode code = KeyCode::FromVirtualKey(virtualKey, down, 0, modifiers);
        return control.OnKey(MakeRC<LKeyParam>(code.GetWords(), down).Get());
    }
    // Sets the clock, then runs one idle pass.
    void TickAt(double seconds)
    {
        clock = seconds;
        window.DeliverIdle();
    }

    // The one slot shown alone, or -1.
    static std::int32_t ShownSlot(const LControl& control)
    {
        std::int32_t shown = -1;
        for (std::int32_t slot = 0; slot < control.GetLooks().GetLookCount(); ++slot)
        {
            if (control.GetLooks().GetLookWeight(slot) <= 0.0f)
                continue;
            if (shown >= 0)
                return -1;
            shown = slot;
        }
        return shown;
    }
};

} // namespace Orvo::Test
