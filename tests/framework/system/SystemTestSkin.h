#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IPopupControl.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRecordingRenderer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace Orvo::Test
{

// A control that tells what reached it: wheel turns it uses, idle ticks and dropped files, which
// it takes.
class ProbeControl : public LControl
{
public:
    using LControl::LControl;
    using LControl::StartIdleTicks;

    HRESULT OnFilesDropped(const std::vector<StringW>& paths, const PointD& point) override
    {
        droppedFiles = paths;
        dropPoint = point;
        return S_OK;
    }

    std::vector<std::uint32_t> wheelTurns;
    int idleTicks = 0;
    std::vector<StringW> droppedFiles;
    PointD dropPoint;

protected:
    HRESULT OnVerticalWheelHook(LMouseWheelParam* wheel) override
    {
        wheelTurns.push_back(wheel->direction);
        return S_OK;
    }
    HRESULT OnHorizontalWheelHook(LMouseWheelParam* wheel) override
    {
        wheelTurns.push_back(wheel->direction);
        return S_OK;
    }
    void OnIdle() override { ++idleTicks; }
};

// A popup that stays open for presses on itself.
class ProbePopup : public LControl, public IPopupControl
{
public:
    using LControl::LControl;

    bool ClosesOnPress(const PointD& point) override
    {
        const PointD origin = GetOriginInTopLevel();
        const RectD& rect = GetRect();
        return point.x < origin.x || point.y < origin.y || point.x >= origin.x + rect.width ||
               point.y >= origin.y + rect.height;
    }
    void ClosePopup() override
    {
        ++closes;
        SetVisible(false);
    }

    int closes = 0;
};

// The controls of the window tests, all solid grey so that hit testing finds them:
//   top 300x200 (not focusable)
//     left   (10,10) 100x50, tab stop 1, a probe
//     right  (150,10) 100x50, tab stop 2
//     panel  (10,100) 200x80, tab stop 3
//       inner     (20,20) 50x30, tab stop 1
//       clipped   (180,0) 50x20, clipped to the panel
//       unclipped (150,60) 80x40, drawn beyond the panel
//     popup  (150,70) 60x20, hidden, a probe popup
//   toolTip 40x10, what tooltips are made from
inline const char* SystemTestSkinDocument()
{
    return R"(<Orvo_Skin_Definitions>
<Colorizer Name="Grey" ColorType="SolidFill" Color="0xFF808080"/>
<Part Name="Solid" Width="8" Height="8" ResizeType="Tile" ColorizerName="Grey" ColorizerAlphaMod="1"/>
<Looks><Look Name="Solid"><ClientPart Name="Solid" OffsetLeft="0" OffsetTop="0" OffsetRight="0" OffsetBottom="0"/></Look></Looks>
<LookLists><LookList Name="Solid" NumLooks="1"><Look Name="Solid" Index="0"/></LookList></LookLists>
<Skins><Skin Name="Test">
<SubControl Class="Test.Control" Name="top" TabStop="-1" XSizeAbs="300" YSizeAbs="200"><Skin Name="top" LookList="Solid"/>
  <SubControl Class="Test.Probe" Name="left" LayoutOrder="0" TabStop="1" XPositionAbs="10" YPositionAbs="10" XSizeAbs="100" YSizeAbs="50"><Skin Name="left" LookList="Solid"/></SubControl>
  <SubControl Class="Test.Control" Name="right" LayoutOrder="1" TabStop="2" XPositionAbs="150" YPositionAbs="10" XSizeAbs="100" YSizeAbs="50"><Skin Name="right" LookList="Solid"/></SubControl>
  <SubControl Class="Test.Control" Name="panel" LayoutOrder="2" TabStop="3" XPositionAbs="10" YPositionAbs="100" XSizeAbs="200" YSizeAbs="80"><Skin Name="panel" LookList="Solid"/>
    <SubControl Class="Test.Control" Name="inner" LayoutOrder="0" TabStop="1" XPositionAbs="20" YPositionAbs="20" XSizeAbs="50" YSizeAbs="30"><Skin Name="inner" LookList="Solid"/></SubControl>
    <SubControl Class="Test.Control" Name="clipped" LayoutOrder="1" TabStop="-1" XPositionAbs="180" YPositionAbs="0" XSizeAbs="50" YSizeAbs="20"><Skin Name="clipped" LookList="Solid"/></SubControl>
    <SubControl Class="Test.Control" Name="unclipped" LayoutOrder="2" TabStop="-1" ClipToParent="False" XPositionAbs="150" YPositionAbs="60" XSizeAbs="80" YSizeAbs="40"><Skin Name="unclipped" LookList="Solid"/></SubControl>
  </SubControl>
  <SubControl Class="Test.Popup" Name="popup" LayoutOrder="3" TabStop="-1" IsVisible="False" XPositionAbs="150" YPositionAbs="70" XSizeAbs="60" YSizeAbs="20"><Skin Name="popup" LookList="Solid"/></SubControl>
</SubControl>
<SubControl Class="Test.Control" Name="toolTip" TabStop="-1" XSizeAbs="40" YSizeAbs="10"><Skin Name="toolTip" LookList="Solid"/></SubControl>
</Skin></Skins></Orvo_Skin_Definitions>)";
}

// The control host of the system tests: a factory holding the test skin, text measured by the
// recording renderer.
class SystemTestHost : public IControlHost
{
public:
    SystemTestHost()
    {
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_measurer.Get());
        m_factory->RegisterControlClass(L"Test.Control", &LControl::Create<LControl>);
        m_factory->RegisterControlClass(L"Test.Probe", &LControl::Create<ProbeControl>);
        m_factory->RegisterControlClass(L"Test.Popup", &LControl::Create<ProbePopup>);
        const std::string document = SystemTestSkinDocument();
        const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(document.data()),
                                                   document.size());
        EXPECT_EQ(m_factory->LoadSkinsFromMemory(bytes, L"test.xml"), S_OK);
        m_factory->SetCurrentSkinIndex(0);
    }
    ~SystemTestHost() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }
    SystemTestHost(const SystemTestHost&) = delete;
    SystemTestHost& operator=(const SystemTestHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Arial", 9.0f, 0); }
    double GetElapsedSeconds() const override { return 0.0; }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Test");
    RCPtr<LRecordingRenderer> m_measurer = MakeRC<LRecordingRenderer>();
};

} // namespace Orvo::Test
