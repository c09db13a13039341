#include "bench/PanelSkinHost.h"

#include "framework/application/FrameworkControlClasses.h"
#include "framework/controlbase/LStandInControl.h"
#include "framework/renderer/LFontFileInfo.h"
#include "resources/EmbeddedResources.h"

namespace Orvo
{

PanelSkinHost::PanelSkinHost()
{
    ResourceCatalog::Register(EmbeddedResources());
    m_factory->LoadResources(LControlFactory::ResourceBase, 0x0409);
    for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
        m_factory->RegisterControlClass(controlClass.name, controlClass.create);
    // Each of these names creates an LStandInControl, so a skin that names them builds a tree
    // without the panel's classes.
    for (const wchar_t* name :
         {L"ControlPanel.MainControl", L"ControlPanel.Panel.DriverStandardProperties",
          L"ControlPanel.View.Device", L"ControlPanel.Panel.SampleRate", L"ControlPanel.Panel.BufferSize"})
        m_factory->RegisterControlClass(name, &LStandInControl::Create);
    StringW fontName = L"Liberation Sans";
    float fontSize = 9.0f;
    std::int32_t fontStyle = 0;
    // The OpenGL renderer's glyphs draw a family that is not installed in this one.
    LFontFileInfo::SetSystemFontName(fontName);
    // The font is fetched with whatever values GetSkinFont leaves in these three variables.
    m_factory->GetSkinFont(fontName, fontSize, fontStyle);
    m_font = LFont::GetFont(fontName, fontSize, fontStyle);
    IControlHost::SetCurrent(this);
    LFont::SetMeasurementRenderer(m_measurer.Get());
}

PanelSkinHost::~PanelSkinHost()
{
    // Clears the measurer and the current host in the reverse order of setting them.
    LFont::SetMeasurementRenderer(nullptr);
    IControlHost::SetCurrent(nullptr);
}

} // namespace Orvo
