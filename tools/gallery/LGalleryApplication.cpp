/*
 * Gives the gallery its version record and passes construction on to the framework's base
 * application. On each idle pass it creates the demo once the main window has a control, then
 * steps the demo with the elapsed clock. At shutdown it releases the demo before the base shuts
 * down.
 */
#include "tools/gallery/LGalleryApplication.h"

#include "framework/application/LMainWindow.h"
#include "framework/application/VersionRecord.h"

namespace OrvoGallery
{

const Orvo::VersionRecord& LGalleryApplication::GetProgramVersion()
{
    // A function-local static: the record is built on the first call, and every caller gets the
    // same object, the base constructor included.
    static const Orvo::VersionRecord record({
        {0x0409,
         1200,
         {{L"CompanyName", L"Orvo"},
          {L"ProductName", L"Orvo Gallery"},
          {L"ProductVersion", ORVO_GALLERY_VERSION},
          {L"FileDescription", L"Orvo Gallery"}}},
    });
    return record;
}

LGalleryApplication::LGalleryApplication(const Orvo::RCPtr<Orvo::LControlFactory>& factory,
                                         const Orvo::RCPtr<Orvo::LStringTable>& strings,
                                         const Orvo::StringW& commandLine, Orvo::MFCFrameworkAppBase* shell)
    : Orvo::LApplicationBase(factory, strings, commandLine, GetProgramVersion(), shell)
{
}

} // namespace OrvoGallery

namespace OrvoGallery
{

bool LGalleryApplication::ProcessIdle(bool first)
{
    const bool more = Orvo::LApplicationBase::ProcessIdle(first);
    if (!m_demo && GetMainWindow() != nullptr && GetMainWindow()->GetControl())
        m_demo = Orvo::MakeRC<LGalleryDemo>(*GetMainWindow()->GetControl());
    if (m_demo)
        m_demo->Step(GetElapsedSeconds());
    return more;
}

Orvo::HRESULT LGalleryApplication::Shutdown()
{
    if (m_demo)
    {
        // This runs before the base shuts down, while the window whose controls the demo holds
        // through RCPtrs still exists.
        m_demo->ReleaseInternalReferences();
        m_demo = nullptr;
    }
    return Orvo::LApplicationBase::Shutdown();
}

} // namespace OrvoGallery
