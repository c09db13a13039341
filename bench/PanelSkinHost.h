#pragma once

#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGDIRenderer.h"

namespace Orvo
{

// The application's factory with the panel's own classes standing in, and one text measurement,
// so that every renderer lays out the same tree. The current control host while it lives.
class PanelSkinHost : public IControlHost
{
public:
    PanelSkinHost();
    ~PanelSkinHost() override;
    PanelSkinHost(const PanelSkinHost&) = delete;
    PanelSkinHost& operator=(const PanelSkinHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return m_font; }
    double GetElapsedSeconds() const override { return 0.0; }

private:
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Tavik");
    RCPtr<LGDIRenderer> m_measurer = MakeRC<LGDIRenderer>();
    ConstRCPtr<LFont> m_font;
};

} // namespace Orvo
