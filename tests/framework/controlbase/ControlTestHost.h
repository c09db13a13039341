#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/NotificationIds.h"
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
    LControl* GetFocusControl() const override { return focus; }
    void SetFocusControl(LControl* control) override { focus = control; }
    void SetCaptureControl(LControl* control) override { capture = control; }
    void SetPopupControl(LControl* control) override { popup = control; }
    LControl* GetPopupControl() const override { return popup; }
    std::uint32_t GetButtonsHeld() const override { return buttonsHeld; }
    void TrackPointer() override { ++pointerTracks; }
    Platform::CursorHandle SetCursor(Platform::CursorHandle cursor) override
    {
        const Platform::CursorHandle previous = this->cursor;
        this->cursor = cursor;
        return previous;
    }
    LNotificationDistributor* GetIdleSource() override { return idleSource.Get(); }
    LControl* FindControlAt(const PointD&, std::span<LControl* const>) override { return controlAt; }
    HRESULT HandleUnusedKey(LKeyParam* key) override
    {
        unusedKeys.push_back(key->keyCode);
        return S_FALSE;
    }

    // One idle pass of the window.
    void DeliverIdle() { idleSource->Distribute(LNotification::Create(Nid::Idle).Get()); }

    double clientWidth = 324.0;
    double clientHeight = 200.0;
    RectD screenFrame{-100.0, -50.0, 1920.0, 1040.0};
    PointD pointer;
    StringW title;
    std::vector<RectD> moves;
    std::vector<RectD> invalidated;
    LControl* focus = nullptr;
    LControl* capture = nullptr;
    LControl* popup = nullptr;
    std::uint32_t buttonsHeld = 0;
    int pointerTracks = 0;
    Platform::CursorHandle cursor;
    RCPtr<LNotificationDistributor> idleSource = MakeRC<LNotificationDistributor>();
    LControl* controlAt = nullptr;
    std::vector<KeyCodeWords> unusedKeys;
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
    double GetElapsedSeconds() const override { return clock; }

    // The document's skins and look lists, between the root element's tags.
    void LoadSkin(std::string_view body)
    {
        const std::string document =
            "<Orvo_Skin_Definitions>" + std::string(body) + "</Orvo_Skin_Definitions>";
        ASSERT_EQ(m_factory->LoadSkinsFromMemory(Bytes(document), L"test.xml"), S_OK);
    }
    // One skin named "Test" holding the given SubControl elements, made the current skin.
    void LoadControls(std::string_view controls)
    {
        LoadSkin("<Skins><Skin Name=\"Test\">" + std::string(controls) + "</Skin></Skins>");
        m_factory->SetCurrentSkinIndex(m_factory->GetSkinCount() - 1);
    }
    // The named top-level control, hosted by the fake window.
    RCPtr<LControl> CreateTopLevel(const wchar_t* name)
    {
        return m_factory->CreateTopLevelControl(name, &window);
    }

    FakeRootWindow window;
    // The application's clock as the controls read it; tests move it.
    double clock = 0.0;

protected:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Test");
    RCPtr<LRecordingRenderer> m_measurer = MakeRC<LRecordingRenderer>();
};

} // namespace Orvo::Test
