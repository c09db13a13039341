#pragma once

#include "framework/controlbase/LControl.h"
#include "framework/controls/LLevelMeter.h"
#include "framework/controls/LStatusBar.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>
#include <vector>

namespace OrvoGallery
{

// What makes the gallery move: the meters follow a made-up signal with peak hold and clip
// counts (the first one latches its clip light until clicked), the progress bar fills and starts
// again, and the status bar tells which tab was chosen and when a clip light was reset. The
// application object makes it once the window shows the gallery and steps it on idle passes.
class LGalleryDemo : public Orvo::LNotificationClient
{
public:
    explicit LGalleryDemo(Orvo::LControl& window);

    // seconds: the application's clock.
    void Step(double seconds);
    Orvo::HRESULT Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification) override;

private:
    struct Meter
    {
        Orvo::RCPtr<Orvo::LLevelMeter> control;
        double phase = 0.0;
        double peak = 0.0;
        std::int32_t clips = 0;
    };

    std::vector<Meter> m_meters;
    Orvo::RCPtr<Orvo::LControl> m_progress;
    Orvo::RCPtr<Orvo::LStatusBar> m_status;
    double m_lastStep = -1.0;
};

} // namespace OrvoGallery
