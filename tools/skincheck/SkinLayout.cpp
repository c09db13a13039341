/*
 * Hosts one top-level control at a time at a fixed client size. The constructor makes itself the
 * current control host and the renderer the font measurer, and the destructor clears both after
 * detaching the control.
 */
#include "tools/skincheck/SkinLayout.h"

namespace Orvo
{

SkinLayout::SkinLayout(LControlFactory& factory, double width, double height)
    : m_factory(factory), m_width(width), m_height(height)
{
    // The desktop font the program starts from, before the skin's own settings.
    StringW fontName = L"Liberation Sans";
    float fontSize = 9.0f;
    std::int32_t fontStyle = 0;
    // The factory is given the desktop font's settings to replace with the skin's own.
    m_factory.GetSkinFont(fontName, fontSize, fontStyle);
    m_defaultFont = LFont::GetFont(fontName, fontSize, fontStyle);
    IControlHost::SetCurrent(this);
    LFont::SetMeasurementRenderer(m_measurer.Get());
}

SkinLayout::~SkinLayout()
{
    if (m_control)
        m_control->AttachToRootWindow(nullptr);
    m_control = nullptr;
    LFont::SetMeasurementRenderer(nullptr);
    IControlHost::SetCurrent(nullptr);
}

RCPtr<LControl> SkinLayout::CreateTopLevelControl(const StringW& name)
{
    // The earlier control is detached before it is replaced.
    if (m_control)
        m_control->AttachToRootWindow(nullptr);
    m_control = m_factory.CreateTopLevelControl(name, this);
    // The new control is laid out to the whole client area.
    if (m_control)
        m_control->SetRect(GetClientArea());
    return m_control;
}

} // namespace Orvo
