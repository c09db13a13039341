/*
 * Drives the gallery's moving controls. The constructor searches the window tree once for the
 * named meters, progress bar, status bar and tab control, keeps reference-counted pointers to
 * them, and registers for clip-unlatch and tab-selection notifications. Step is called with the
 * application clock; it updates each meter from its own phase and refills the progress bar.
 * Receive turns the registered notifications into status-bar texts.
 */
#include "tools/gallery/LGalleryDemo.h"

#include "framework/controls/LTabControl.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace OrvoGallery
{

namespace
{

using Orvo::LControl;

// The first control of that name anywhere below control, or null.
LControl* FindBelow(const LControl& control, const Orvo::StringW& name)
{
    // A direct child wins; otherwise each child's subtree is searched in order, depth first.
    if (LControl* child = control.FindChild(name))
        return child;
    for (std::int32_t i = 0; i < control.GetChildCount(); ++i)
    {
        if (LControl* found = FindBelow(*control.GetChildAt(i), name))
            return found;
    }
    return nullptr;
}

constexpr double StepSeconds = 1.0 / 30.0;
constexpr double PeakFallPerSecond = 0.4;
constexpr double ProgressSeconds = 10.0;

} // namespace

LGalleryDemo::LGalleryDemo(LControl& window)
{
    // The phase grows by 1.3 for every name, found or not, so each name keeps a fixed offset:
    // levelMeterVertical is always 2.6 ahead.
    double phase = 0.0;
    for (const wchar_t* name :
         {L"levelMeter", L"levelMeterQuiet", L"levelMeterVertical", L"levelMeterVerticalLow"})
    {
        if (auto* meter = dynamic_cast<Orvo::LLevelMeter*>(FindBelow(window, name)))
            m_meters.push_back(Meter{Orvo::RCPtr<Orvo::LLevelMeter>(meter), phase});
        phase += 1.3;
    }
    // Only the first meter found latches its clip light, and it is registered only when latching
    // returned S_OK.
    if (!m_meters.empty() && m_meters.front().control->SetClipLatching(true) == Orvo::S_OK)
        Register(m_meters.front().control.Get(), Orvo::Nid::CliplightUnlatched);
    m_progress = FindBelow(window, L"progressBar");
    m_status =
        Orvo::RCPtr<Orvo::LStatusBar>(dynamic_cast<Orvo::LStatusBar*>(FindBelow(window, L"statusBar")));
    if (LControl* tabs = FindBelow(window, L"tabs"))
        Register(tabs, Orvo::Nid::TabSelected);
}

void LGalleryDemo::Step(double seconds)
{
    // The first call always runs, because m_lastStep starts at -1. A later call within 1/30 s of
    // the last step returns early: steps at 1.00 and then 1.02 do nothing the second time.
    if (m_lastStep >= 0.0 && seconds - m_lastStep < StepSeconds)
        return;
    const double elapsed = m_lastStep >= 0.0 ? seconds - m_lastStep : 0.0;
    m_lastStep = seconds;
    constexpr double Tau = 2.0 * std::numbers::pi;
    for (Meter& meter : m_meters)
    {
        const double t = seconds + meter.phase;
        // A beat that swells and fades, now and then hitting the top.
        const double level =
            std::clamp(0.55 * std::abs(std::sin(Tau * 0.9 * t)) * (0.6 + 0.4 * std::sin(Tau * 0.11 * t)) +
                           0.45 * std::pow(std::abs(std::sin(Tau * 0.05 * t)), 8.0),
                       0.0, 1.0);
        if (level >= 0.98)
            ++meter.clips;
        // Peak hold: the peak falls by 0.4 per elapsed second but never below the current level,
        // so 0.9 falls to 0.7 after 0.5 s of lower levels.
        meter.peak = std::max(level, meter.peak - PeakFallPerSecond * elapsed);
        meter.control->SetLevelPeakAndClipCount(level, meter.peak, meter.clips);
    }
    if (m_progress)
        m_progress->SetValue(std::fmod(seconds, ProgressSeconds) / ProgressSeconds);
}

Orvo::HRESULT LGalleryDemo::Receive(Orvo::LNotificationDistributor* sender, Orvo::LNotification* notification)
{
    if (!m_status || notification == nullptr)
        return Orvo::S_OK;
    if (notification->GetIdentifier() == Orvo::InternNotificationId(Orvo::Nid::TabSelected))
    {
        const auto* page = dynamic_cast<LControl*>(notification->GetParameter());
        Orvo::StringW text(L"Showing ");
        text += page != nullptr ? page->GetLabel() : Orvo::StringW(L"nothing");
        m_status->PostStatusText(text);
    }
    else if (dynamic_cast<Orvo::LLevelMeter*>(sender) != nullptr)
        m_status->PostStatusText(L"Clip light reset");
    return Orvo::S_OK;
}

} // namespace OrvoGallery
