/*
 * Acts as the control host for gallery tests. The constructor registers the gallery and embedded
 * resource catalogs, makes this object the current host, and points font measurement at its own 2D
 * renderer. It then registers every framework control class, loads the resources for locale 0x0409
 * and selects skin 0. The destructor clears the process-wide host and measurement renderer it set.
 * Tests create controls through GetHostFactory and draw through GetRenderer, which is the same
 * renderer that measures text.
 */
#pragma once

#include "framework/application/FrameworkControlClasses.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/renderer/LFont.h"
#include "framework/renderer/LGDIRenderer.h"
#include "resources/EmbeddedResources.h"
#include "resources/GalleryResources.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Orvo::Test
{

// The gallery's documents as orvo-gallery loads them, with every framework class registered for
// real, text measured by the 2D renderer and the steady clock as the application's clock.
class GalleryTestHost : public IControlHost
{
public:
    GalleryTestHost()
    {
        ResourceCatalog::Register(GalleryResources());
        ResourceCatalog::Register(EmbeddedResources());
        IControlHost::SetCurrent(this);
        LFont::SetMeasurementRenderer(m_measurer.Get());
        for (const FrameworkControlClass& controlClass : GetFrameworkControlClasses())
            m_factory->RegisterControlClass(controlClass.name, controlClass.create);
        // A constructor cannot use gtest's fatal ASSERT, so a failed load is recorded as a failure
        // and construction continues.
        EXPECT_EQ(m_factory->LoadResources(LControlFactory::ResourceBase, 0x0409), S_OK);
        m_factory->SetCurrentSkinIndex(0);
    }
    ~GalleryTestHost() override
    {
        // The destructor body runs before the members are destroyed, so font measurement stops
        // pointing at m_measurer before that renderer is released.
        LFont::SetMeasurementRenderer(nullptr);
        IControlHost::SetCurrent(nullptr);
    }
    GalleryTestHost(const GalleryTestHost&) = delete;
    GalleryTestHost& operator=(const GalleryTestHost&) = delete;

    LControlFactory* GetHostFactory() const override { return m_factory.Get(); }
    ConstRCPtr<LFont> GetDefaultFont() const override { return LFont::GetFont(L"Arial", 9.0f, 0); }
    double GetElapsedSeconds() const override
    {
        // Seconds since the host was constructed, measured on the steady clock so that changes to
        // the wall clock cannot disturb timing.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    // Returns the measuring renderer, so text drawn in tests uses the same metrics as the layout
    // that measured it.
    LGDIRenderer& GetRenderer() const { return *m_measurer; }

    // One window size is shared by the render test and the real-window test.
    static constexpr int WindowWidth = 640;
    static constexpr int WindowHeight = 480;

private:
    // Member initialisers run before the constructor body, so the factory and the renderer already
    // exist when the body registers classes and sets the measurer.
    RCPtr<LControlFactory> m_factory = MakeRC<LControlFactory>(L"Orvo Gallery");
    RCPtr<LGDIRenderer> m_measurer = MakeRC<LGDIRenderer>();
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace Orvo::Test
