/*
 * Builds the skin document and string table for the menu window tests in memory and loads them
 * into a control factory. MenuWindowTestSkinDocument assembles the XML from raw text, with a
 * generated list of row looks spliced in. MenuWindowTestStrings gives the owner control its
 * context menu entries. MenuWindowTestHost's constructor registers the extra control classes,
 * loads the strings and then the skin, and selects the skin with the highest index. A fixture
 * holds the host as a member, so all of this has happened before SetUp opens the window.
 */
#pragma once

#include "framework/controlbase/LControlFactory.h"
#include "framework/controls/LFileDropper.h"
#include "framework/controls/LMenuListBoxItem.h"
#include "framework/controls/LPopupMenu.h"
#include "framework/controls/LSplitter.h"
#include "tests/framework/system/SystemTestSkin.h"

#include <span>
#include <string>

namespace Orvo::Test
{

// A 300 x 200 window:
//   menus 300x200
//     owner  (10,10) 120x30, whose string table gives it the context menu Open, Save, Close
//     left   (10,60) 100x60, at least 40 wide
//     split  4 wide after left, a horizontal splitter
//     right  after split, to 10 pixels from the right edge, at least 30 wide
//     drop   (10,140) 120x50, a file-drop target
// and the skin's "contextMenu", rows 16 high in a frame one pixel thick.
inline std::string MenuWindowTestSkinDocument()
{
    // Fourteen Look entries for the Row list. Every slot from 7 on, and slots whose slot % 7 is 1
    // to 5, take Blue, so only slots 0 and 6 are White. For example, slot 3 gives Blue, slot 6
    // gives White, and slot 9 gives Blue because 9 >= 7.
    std::string rows;
    for (int slot = 0; slot < 14; ++slot)
        rows.append("<Look Name=\"")
            .append(slot >= 7 || (slot % 7 >= 1 && slot % 7 <= 5) ? "Blue" : "White")
            .append("\" Index=\"")
            .append(std::to_string(slot))
            .append("\"/>");
    // The raw text stops right after the Row LookList's opening tag, whose NumLooks of 14 matches
    // the loop's count.
    std::string document = R"(<Orvo_Skin_Definitions>
<Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Colorizer Name="White" ColorType="SolidFill" Color="0xFFF0F0F0"/>
<Colorizer Name="Blue" ColorType="SolidFill" Color="0xFF3060C0"/>
<Colorizer Name="Ink" ColorType="SolidFill" Color="0xFF000000"/>
<Part Name="Grey" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey"/>
<Part Name="White" Width="8" Height="8" ResizeType="Tile" ColorizerName="White"/>
<Part Name="Blue" Width="8" Height="8" ResizeType="Tile" ColorizerName="Blue"/>
<Part Name="Ink" Width="4" Height="4" ResizeType="Tile" ColorizerName="Ink"/>
<Looks>
<Look Name="Grey"><ClientPart Name="Grey" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look>
<Look Name="Frame"><ClientPart Name="Grey" OffsetLeft="1" OffsetTop="1" OffsetRight="-1" OffsetBottom="-1"/></Look>
<Look Name="White"><ClientPart Name="White" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
<Look Name="Blue"><ClientPart Name="Blue" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/><TextProperties TextLeftRel="0" TextLeftAbs="4" TextRightRel="1" TextRightAbs="-4" TextHAlign="0" TextTopRel="0" TextTopAbs="0" TextBottomRel="1" TextBottomAbs="0" TextVAlign="0.5" TextForegroundPart="Ink"/></Look>
</Looks>
<LookLists>
<LookList Name="Grey" NumLooks="1"><Look Name="Grey" Index="0"/></LookList>
<LookList Name="White" NumLooks="1"><Look Name="White" Index="0"/></LookList>
<LookList Name="Blue" NumLooks="1"><Look Name="Blue" Index="0"/></LookList>
<LookList Name="Frame" NumLooks="1"><Look Name="Frame" Index="0"/></LookList>
<LookList Name="Row" NumLooks="14">)";
    // Closes the Row list after the generated entries. split is placed at left's right edge and
    // right at split's right edge, so a change to left's width moves both. templateItem spans the
    // popup's client width.
    document.append(rows).append(R"(</LookList>
</LookLists>
<Skins><Skin Name="Menus">
<SubControl Class="Test.Control" Name="menus" TabStop="-1" XSizeAbs="300" YSizeAbs="200"><Skin Name="menus" LookList="Grey"/>
  <SubControl Class="Test.Control" Name="owner" TabStop="1" XPositionAbs="10" YPositionAbs="10" XSizeAbs="120" YSizeAbs="30"><Skin Name="owner" LookList="White"/></SubControl>
  <SubControl Class="Test.Control" Name="left" TabStop="-1" XPositionAbs="10" YPositionAbs="60" XSizeAbs="100" YSizeAbs="60" XMinSizeAbs="40"><Skin Name="left" LookList="White"/></SubControl>
  <SubControl Class="Framework.SplitterH" Name="split" TabStop="-1" XPositionToControl="left" XPositionRel="1" YPositionAbs="60" XSizeAbs="4" YSizeAbs="60"><Skin Name="split" LookList="Blue"/></SubControl>
  <SubControl Class="Test.Control" Name="right" TabStop="-1" XPositionToControl="split" XPositionRel="1" YPositionAbs="60" XSizeToControl="Client" XSizeRel="1" XSizeAbs="-10" YSizeAbs="60" XMinSizeAbs="30"><Skin Name="right" LookList="White"/></SubControl>
  <SubControl Class="Framework.FileDropper" Name="drop" TabStop="-1" XPositionAbs="10" YPositionAbs="140" XSizeAbs="120" YSizeAbs="50"><Skin Name="drop" LookList="White"/></SubControl>
</SubControl>
<SubControl Class="Framework.PopupMenu" Name="contextMenu" IsVisible="False" XSizeAbs="100" YSizeAbs="20"><Skin Name="contextMenu" LookList="Frame"/>
  <SubControl Class="Framework.MenuItem" Name="templateItem" TabStop="-1" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" YSizeAbs="16"><Skin Name="templateItem" LookList="Row"/></SubControl>
</SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)");
    return document;
}

inline std::string MenuWindowTestStrings()
{
    // The table's ID joins the class and the control name, owner. It has three CONTEXT_MENU
    // entries numbered 0 to 2, and item 1 also has a HOTKEY entry.
    return R"(<Root><StringTable ID="Test.Control|owner">
<String ID="CONTEXT_MENU.0"><Locale LCID="9">Open</Locale></String>
<String ID="CONTEXT_MENU.1"><Locale LCID="9">Save</Locale></String>
<String ID="CONTEXT_MENU.1.HOTKEY"><Locale LCID="9">CTRL+VKEY_S</Locale></String>
<String ID="CONTEXT_MENU.2"><Locale LCID="9">Close</Locale></String>
</StringTable></Root>)";
}

// The system tests' host with the menu, splitter and file-drop classes and the skin above.
class MenuWindowTestHost : public SystemTestHost
{
public:
    MenuWindowTestHost()
    {
        // The four classes join the factory before either load runs.
        LControlFactory& factory = *GetHostFactory();
        factory.RegisterControlClass(LPopupMenu::ClassName, &LPopupMenu::Create);
        factory.RegisterControlClass(LMenuListBoxItem::ClassName, &LMenuListBoxItem::Create);
        factory.RegisterControlClass(LSplitterH::ClassName, &LSplitterH::Create);
        factory.RegisterControlClass(LFileDropper::ClassName, &LFileDropper::Create);
        const std::string strings = MenuWindowTestStrings();
        // An out-parameter of the load that is not checked afterwards.
        std::int32_t matches = 0;
        EXPECT_EQ(factory.LoadStringTablesFromMemory(AsBytes(strings), L"menus-strings.xml", 9, matches),
                  S_OK);
        const std::string document = MenuWindowTestSkinDocument();
        EXPECT_EQ(factory.LoadSkinsFromMemory(AsBytes(document), L"menus.xml"), S_OK);
        // Selects the skin with the highest index; the window tests then look up their top
        // control, menus, in it.
        factory.SetCurrentSkinIndex(factory.GetSkinCount() - 1);
    }

private:
    // A view over the string's own bytes, not a copy, so the string must outlive the load; the
    // locals in the constructor do.
    static std::span<const unsigned char> AsBytes(const std::string& text)
    {
        return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
    }
};

} // namespace Orvo::Test
