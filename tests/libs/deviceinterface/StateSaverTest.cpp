/*
 * Checks that StateSaver writes settings into a DeviceStateFile. After a burst of saves the file
 * must hold the last one, and a save made without Start must still be written when Stop runs.
 */
#include "libs/deviceinterface/StateSaver.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

using DeviceSim::DeviceStateFile;
using DeviceSim::SimulatedDevice;
using DeviceSim::StateSaver;

TEST(StateSaverTest, TheLatestSettingsReachTheFile)
{
    const SimulatorTest::TemporaryFolder folder;
    const DeviceStateFile file(folder.GetPath() + "/state");
    StateSaver saver(file);
    saver.Start();
    SimulatedDevice::Settings settings;
    // Six saves, with buffer sizes from 32 doubling up to 2048; only the final 2048 counts once
    // Stop has returned.
    for (int32_t size = 32; size <= 2048; size *= 2)
    {
        settings.bufferSize = size;
        saver.Save(settings);
    }
    saver.Stop();
    EXPECT_EQ(file.Load().bufferSize, 2048);
}

TEST(StateSaverTest, SavesMadeWhileStoppedAreWrittenOnStop)
{
    const SimulatorTest::TemporaryFolder folder;
    const DeviceStateFile file(folder.GetPath() + "/state");
    StateSaver saver(file);
    SimulatedDevice::Settings settings;
    settings.clockSource = 2;
    saver.Save(settings);
    saver.Stop();
    EXPECT_EQ(file.Load().clockSource, 2);
}
