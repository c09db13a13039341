#pragma once

#include "framework/application/LApplicationBase.h"
#include "framework/objectbase/RCPtr.h"
#include "tools/gallery/LGalleryDemo.h"

#include <string>

namespace OrvoGallery
{

// The gallery's application object: the framework's control classes and nothing of its own, the
// gallery skin's "mainControl" in a window drawn by the 2D renderer, no settings files, and the
// demo that moves its meters. The shell creates it for the run and releases it at exit.
class LGalleryApplication : public Orvo::LApplicationBase
{
public:
    static const Orvo::VersionRecord& GetProgramVersion();
    static std::string InstallerId() { return "OrvoGallery"; }

    LGalleryApplication(const Orvo::RCPtr<Orvo::LControlFactory>& factory,
                        const Orvo::RCPtr<Orvo::LStringTable>& strings, const Orvo::StringW& commandLine,
                        Orvo::MFCFrameworkAppBase* shell);

    Orvo::StringW GetMainControlName() const override { return L"mainControl"; }
    std::int32_t GetRendererType() override { return 1; }
    // Starts the demo once the window shows the gallery, then steps it.
    bool ProcessIdle(bool first) override;
    Orvo::HRESULT Shutdown() override;

private:
    Orvo::RCPtr<LGalleryDemo> m_demo;
};

} // namespace OrvoGallery
