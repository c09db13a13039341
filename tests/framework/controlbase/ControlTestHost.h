#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LRecordingRenderer.h"
#include "tests/framework/controlbase/SkinTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Orvo::Test
{

// A window that only remembers what its top-level control asked of it.
class FakeRootWindow : public IRootWindow
{
public:
    RectD GetClientArea() const override { return {0.0, 0.0, clientWidth, clientHeight}; }
    RectD GetScreenFrame() const override { return screenFrame; }
    PointD GetPointerPosition() const override { return pointer; }
    void SetTitle(const StringW& text) override { title = text; }
    void MoveClientArea(const RectD& area) override { moves.push_back(area); }
    void Invalidate(const RectD& area) override { invalidated.push_back(area); }

    double clientWidth = 324.0;
    double clientHeight = 200.0;
    RectD screenFrame{-100.0, -50.0, 1920.0, 1040.0};
    PointD pointer;
    StringW title;
    std::vector<RectD> moves;
    std::vector<RectD> invalidated;
};

// The host of a control test: a factory with the skin document the test writes (controls of class
// "Test.Control" are plain controls), text measured by the recording renderer's fixed model, and
// Arial 9 as the default font.
class ControlTestHost : public IControlHost, public ::testing::Test
{
public:
    static constexpr const wchar_t* ControlClass = L"Test.Control";

    ControlTestHost()
    {
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_measurer.Get());
        m_factory->RegisterControlClass(ControlClass, &LControl::Create<LControl>);
    }
    ~ControlTestHost() override
    {
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Arial", 9.0f, 0); }

    // The document's skins and look lists, between the root element's tags.
    void LoadSkin(std::string_view body)
    {
        const std::string document =
            "<Orvo_Skin_Definitions>" + std::string(body) + "</Orvo_Skin_Definitions>";
        ASSERT_EQ(m_factory->LoadSkinsFromMemory(Bytes(document), L"test.xml"), S_OK);
    }
    // One skin named "Test" holding the given SubControl elements.
    void LoadControls(std::string_view controls)
    {
        LoadSkin("<Skins><Skin Name=\"Test\">" + std::string(controls) + "</Skin></Skins>");
    }
    // The named top-level control, hosted by the fake window.
    RCPtr<LControl> CreateTopLevel(const wchar_t* name)
    {
        return m_factory->CreateTopLevelControl(name, &window);
    }

    FakeRootWindow window;

protected:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Test");
    RCPtr<LRecordingRenderer> m_measurer = MakeRC<LRecordingRenderer>();
};

} // namespace Orvo::Test
