/*
 * Supplies the skin document and the control host for the combo box tests. Constructing
 * ComboTestHost makes it the current host and sets a recording renderer for font measurement. It
 * then registers the control classes and loads the skin from memory. The destructor clears both
 * global settings, so only one host should exist at a time. Controls built from the skin depend on
 * the host being made first.
 */
#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LButton.h"
#include "framework/controls/LComboBox.h"
#include "framework/controls/LListBox.h"
#include "framework/controls/LListBoxItem.h"
#include "framework/controls/LPanel.h"
#include "framework/controls/LScrollbar.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRecordingRenderer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace Orvo::Test
{

// Two combo boxes in a 300 x 200 window, each with a list of rows 16 pixels high:
//   top 300x200
//     panel (10,10) 150x50, clipping its children
//       combo (10,10) 100x20; its list opens below, beyond the panel
//     low   (20,172) 100x20, near the bottom edge, so its list opens above
// Faces and lists are grey, rows white, the selected row blue.
inline const char* ComboTestSkinDocument()
{
    // Each list is 40 high, so the low combo's list would end at 172 + 20 + 40 = 232, beyond the
    // 200-high window. Each list sits below its combo at YPositionRel 1 and has ClipToParent off,
    // so it can reach past the panel. The Row look list holds 14 looks, Row at indices 0 to 6 and
    // Selected at 7 to 13.
    return R"(<Orvo_Skin_Definitions>
<Colorizers>
<Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Colorizer Name="White" ColorType="SolidFill" Color="0xFFF0F0F0"/>
<Colorizer Name="Blue" ColorType="SolidFill" Color="0xFF3060C0"/>
<Colorizer Name="Ink" ColorType="SolidFill" Color="0xFF000000"/>
</Colorizers>
<Parts>
<Part Name="Grey" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey"/>
<Part Name="White" Width="8" Height="8" ResizeType="Tile" ColorizerName="White"/>
<Part Name="Blue" Width="8" Height="8" ResizeType="Tile" ColorizerName="Blue"/>
<Part Name="Ink" Width="4" Height="4" ResizeType="Tile" ColorizerName="Ink"/>
</Parts>
<Looks>
<Look Name="Grey"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
<Look Name="Frame"><ClientPart Name="Grey" OffsetLeft="1" OffsetTop="1" OffsetRight="-1" OffsetBottom="-1"/></Look>
<Look Name="Face"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
<Look Name="Row"><ClientPart Name="White" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
<Look Name="Selected"><ClientPart Name="Blue" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
</Looks>
<LookLists>
<LookList Name="Grey" NumLooks="1"><Look Name="Grey" Index="0"/></LookList>
<LookList Name="Frame" NumLooks="1"><Look Name="Frame" Index="0"/></LookList>
<LookList Name="Face" NumLooks="7"><Look Name="Face" Index="0"/><Look Name="Face" Index="1"/><Look Name="Face" Index="2"/><Look Name="Face" Index="3"/><Look Name="Face" Index="4"/><Look Name="Face" Index="5"/><Look Name="Face" Index="6"/></LookList>
<LookList Name="Row" NumLooks="14"><Look Name="Row" Index="0"/><Look Name="Row" Index="1"/><Look Name="Row" Index="2"/><Look Name="Row" Index="3"/><Look Name="Row" Index="4"/><Look Name="Row" Index="5"/><Look Name="Row" Index="6"/><Look Name="Selected" Index="7"/><Look Name="Selected" Index="8"/><Look Name="Selected" Index="9"/><Look Name="Selected" Index="10"/><Look Name="Selected" Index="11"/><Look Name="Selected" Index="12"/><Look Name="Selected" Index="13"/></LookList>
</LookLists>
<Skins><Skin Name="Test">
<SubControl Class="Test.Control" Name="top" TabStop="-1" XSizeAbs="300" YSizeAbs="200"><Skin Name="top" LookList="Grey"/>
  <SubControl Class="Test.Control" Name="panel" TabStop="3" XPositionAbs="10" YPositionAbs="10" XSizeAbs="150" YSizeAbs="50"><Skin Name="panel" LookList="Grey"/>
    <SubControl Class="Framework.ComboBox" Name="combo" TabStop="1" XPositionAbs="10" YPositionAbs="10" XSizeAbs="100" YSizeAbs="20"><Skin Name="combo" LookList="Face"/>
      <SubControl Class="Framework.ListBox" Name="listBox" TabStop="-1" IsVisible="False" ClipToParent="False" YPositionToControl="Parent" YPositionRel="1" XSizeAbs="100" YSizeAbs="40"><Skin Name="listBox" LookList="Frame"/>
        <SubControl Class="Framework.ListBoxItem" Name="templateItem" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="16"><Skin Name="templateItem" LookList="Row"/></SubControl>
      </SubControl>
    </SubControl>
  </SubControl>
  <SubControl Class="Framework.ComboBox" Name="low" TabStop="2" XPositionAbs="20" YPositionAbs="172" XSizeAbs="100" YSizeAbs="20"><Skin Name="low" LookList="Face"/>
    <SubControl Class="Framework.ListBox" Name="listBox" TabStop="-1" IsVisible="False" ClipToParent="False" YPositionToControl="Parent" YPositionRel="1" XSizeAbs="100" YSizeAbs="40"><Skin Name="listBox" LookList="Frame"/>
      <SubControl Class="Framework.ListBoxItem" Name="templateItem" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="16"><Skin Name="templateItem" LookList="Row"/></SubControl>
    </SubControl>
  </SubControl>
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)";
}

// The control host of the combo box tests: the framework's list and combo classes and the test skin.
class ComboTestHost : public IControlHost
{
public:
    // The host is made current first, and the factory registers every class before the skin that
    // names them is loaded; "Test.Control" is made as a plain LControl.
    ComboTestHost()
    {
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_measurer.Get());
        m_factory->RegisterControlClass(L"Test.Control", &LControl::Create<LControl>);
        m_factory->RegisterControlClass(LButton::ClassName, &LButton::Create);
        m_factory->RegisterControlClass(LScrollbar::ClassName, &LScrollbar::Create);
        m_factory->RegisterControlClass(LPanel::ClassName, &LPanel::Create);
        m_factory->RegisterControlClass(LListBox::ClassName, &LListBox::Create);
        m_factory->RegisterControlClass(LListBoxItem::ClassName, &LListBoxItem::Create);
        m_factory->RegisterControlClass(LComboBox::ClassName, &LComboBox::Create);
        const std::string document = ComboTestSkinDocument();
        // The span only views the string's bytes, and the string stays alive until the load
        // returns.
        const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(document.data()),
                                                   document.size());
        // Failure is recorded but the constructor carries on, since a constructor cannot return
        // early from a gtest ASSERT.
        EXPECT_EQ(m_factory->LoadSkinsFromMemory(bytes, L"combo.xml"), S_OK);
        // The document defines a single skin, "Test", so index 0 selects it.
        m_factory->SetCurrentSkinIndex(0);
    }
    // Clears the global settings the constructor made, so a later host or test starts without
    // them.
    ~ComboTestHost() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }
    // A copy would clear the same global settings a second time when it is destroyed.
    ComboTestHost(const ComboTestHost&) = delete;
    ComboTestHost& operator=(const ComboTestHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Arial", 9.0f, 0); }
    // The clock stands still at zero, so nothing timed changes during a test.
    double GetElapsedSeconds() const override { return 0.0; }

    // Fills a combo box's list with the three sample rates.
    static void FillRates(LComboBox& combo)
    {
        LListBox& list = *combo.GetListBox();
        // The item count is set first so that indices 0 to 2 exist when their texts are set.
        list.SetItemCount(3);
        list.SetItemText(0, L"44100");
        list.SetItemText(1, L"48000");
        list.SetItemText(2, L"96000");
    }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Test");
    // The member initialisers create this before the constructor body, so SetMeasurementRenderer
    // is given a live renderer.
    RCPtr<LRecordingRenderer> m_measurer = MakeRC<LRecordingRenderer>();
};

} // namespace Orvo::Test
