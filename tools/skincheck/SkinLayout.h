#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControl.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LGDIRenderer.h"

#include <string>

namespace Orvo
{

// A window of fixed client size without a screen, hosting one top-level control of a skin so that
// skin authors see where their controls land: the control host of the checker's factory, with text
// measured by the 2D renderer and the skin's font over the program's default font. Made by the skin
// checker for one layout; it is the current control host while it lives.
class SkinLayout : public IControlHost, public IRootWindow
{
public:
    // The control panel's fixed window.
    static constexpr double MainWindowWidth = 324.0;
    static constexpr double MainWindowHeight = 200.0;

    SkinLayout(LControlFactory& factory, double width, double height);
    ~SkinLayout() override;
    SkinLayout(const SkinLayout&) = delete;
    SkinLayout& operator=(const SkinLayout&) = delete;

    // The named top-level control created and laid out to the client area, or null when the skin
    // has no such control.
    RCPtr<LControl> CreateTopLevelControl(const StringW& name);

    LControlFactory* GetHostFactory() const override { return &m_factory; }
    ConstRCPtr<LFont> GetDefaultFont() const override { return m_defaultFont; }

    RectD GetClientArea() const override { return {0.0, 0.0, m_width, m_height}; }
    RectD GetScreenFrame() const override { return {0.0, 0.0, m_width, m_height}; }
    PointD GetPointerPosition() const override { return {-1.0, -1.0}; }
    void SetTitle(const StringW&) override {}
    void MoveClientArea(const RectD&) override {}
    void Invalidate(const RectD&) override {}

private:
    LControlFactory& m_factory;
    double m_width;
    double m_height;
    RCPtr<LGDIRenderer> m_measurer = MakeRC<LGDIRenderer>();
    ConstRCPtr<LFont> m_defaultFont;
    RCPtr<LControl> m_control;
};

} // namespace Orvo
