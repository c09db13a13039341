#include "tests/app/model/PanelModel.h"
#include "tests/app/model/PanelSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/X11Client.h"
#include "tests/support/XvfbTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Orvo::Test
{
namespace
{

using namespace std::chrono_literals;

// Shrinking replays shorter sequences, each in a fresh program; bounded so a failing run still
// ends well inside the test's time limit.
constexpr int MaxShrinkReplays = 24;
constexpr auto MaxShrinkTime = std::chrono::minutes(4);

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0 ? std::atoi(value) : fallback;
}

std::string Listing(const std::vector<PanelStep>& steps)
{
    std::string text;
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "  " + std::to_string(i + 1) + ". " + steps[i].Describe() + "\n";
    return text;
}

// Drops pieces of a failing sequence, halving their size, while it still fails.
std::vector<PanelStep> Shrink(std::vector<PanelStep> steps, PanelSession::Failure& failure)
{
    steps.resize(std::min(steps.size(), failure.step + 1));
    const auto deadline = std::chrono::steady_clock::now() + MaxShrinkTime;
    int replays = 0;
    for (std::size_t chunk = steps.size() / 2; chunk > 0; chunk /= 2)
    {
        for (std::size_t start = 0; start + 1 < steps.size();)
        {
            if (replays >= MaxShrinkReplays || std::chrono::steady_clock::now() > deadline)
                return steps;
            std::vector<PanelStep> candidate(steps.begin(),
                                             steps.begin() + static_cast<std::ptrdiff_t>(start));
            const std::size_t end = std::min(start + chunk, steps.size() - 1);
            candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(end), steps.end());
            ++replays;
            PanelSession session;
            if (auto shorter = session.Play(candidate))
            {
                failure = *shorter;
                steps = std::move(candidate);
                steps.resize(std::min(steps.size(), failure.step + 1));
            }
            else
            {
                start += chunk;
            }
        }
    }
    return steps;
}

// The real program under a window manager, driven by random sequences of what a person and the
// device can do; after every step the window must show what the device holds. The seed is in the
// test's name and ORVO_MODEL_SEED replaces it, so a failing run replays exactly; ORVO_MODEL_STEPS
// sets the length (scripts/model-test.sh runs seeds for as long as asked).
class PanelModelTest : public XvfbTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        m_windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"});
        X11Client x11;
        for (auto waited = 0ms; waited < 10000ms && !x11.HasWindowManager(); waited += 20ms)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(x11.HasWindowManager()) << "openbox did not start";
    }

    void TearDown() override
    {
        m_windowManager->Signal(SIGTERM);
        m_windowManager->WaitForExit(5000ms);
    }

    std::unique_ptr<ChildProcess> m_windowManager;
};

TEST_P(PanelModelTest, TheWindowShowsWhatTheDeviceHoldsAfterEveryStep)
{
    const int seed = EnvironmentNumber("ORVO_MODEL_SEED", GetParam());
    const int count = EnvironmentNumber("ORVO_MODEL_STEPS", 300);
    const std::vector<PanelStep> steps = PanelStepGenerator(static_cast<std::uint32_t>(seed)).Make(count);
    std::optional<PanelSession::Failure> failure;
    {
        PanelSession session;
        failure = session.Play(steps);
        std::cout << "seed " << seed << ": " << session.GetPerformedCount() << " of " << count
                  << " steps carried out, the others found their control hidden or disabled\n";
    }
    if (!failure)
        return;
    const std::size_t failedAt = failure->step;
    const std::vector<PanelStep> shortest = Shrink(steps, *failure);
    ADD_FAILURE() << "seed " << seed << " (ORVO_MODEL_SEED=" << seed << " ORVO_MODEL_STEPS=" << count
                  << "): step " << failedAt + 1 << " of " << count << " failed; shrunk to " << shortest.size()
                  << " steps:\n"
                  << Listing(shortest) << "after step " << failure->step + 1 << ":\n"
                  << failure->what;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PanelModelTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

} // namespace
} // namespace Orvo::Test
