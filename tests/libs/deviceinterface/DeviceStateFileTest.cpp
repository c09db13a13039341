/*
 * Checks that DeviceStateFile stores SimulatedDevice::Settings as a text file of key=value lines.
 * Save followed by Load returns equal settings, the saved file is owner-only, and the write
 * replaces the old file by rename. Load falls back to default settings for a missing, binary,
 * oversized or nonsensical file, and for a fifo it does not block. Parse accepts or rejects each
 * key on its own, so one bad key costs only that key.
 */
#include "libs/deviceinterface/DeviceStateFile.h"

#include "tests/libs/deviceinterface/SimulatorTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using DeviceSim::DeviceStateFile;
using DeviceSim::SimulatedDevice;

TEST(DeviceStateFileTest, SettingsRoundTripThroughTheFile)
{
    const SimulatorTest::TemporaryFolder folder;
    const DeviceStateFile file(folder.Path() + "/state");
    SimulatedDevice::Settings settings;
    settings.attached = false;
    settings.rateIndex = 5;
    settings.pinnedRateIndex = 5;
    settings.bufferForm = SimulatedDevice::BufferForm::Linear;
    // 96 is valid only because the buffer form is set to Linear; in the powers-of-two form it
    // would not survive the round trip.
    settings.bufferSize = 96;
    settings.clockSource = 3;
    settings.externalPresent = true;
    settings.externalRate = 44100;
    ASSERT_TRUE(file.Save(settings));
    EXPECT_EQ(file.Load(), settings);
    // Save leaves the file readable and writable by its owner only.
    EXPECT_EQ(std::filesystem::status(file.GetPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The temporary file is renamed over the old one, never left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(DeviceStateFileTest, MissingOrDamagedFilesGiveDefaults)
{
    const SimulatedDevice::Settings defaults;
    EXPECT_EQ(DeviceStateFile("/nonexistent/folder/state").Load(), defaults);

    const char binary[] = "\0\xff\xfe garbage \x01\x02";
    const std::string cases[] = {
        std::string(binary, sizeof binary - 1),
        "sample-rate=12345\nbuffer-size=-3\nclock-source=99999999999\nexternal-rate=nan\n",
        "buffer-size=256abc\nattached=maybe\npinned-rate=\nbuffer-form=triangular\n",
        "=\n==\nsample-rate\n\n\n# only comments\n",
        std::string(70 * 1024, 'x'),
    };
    const SimulatorTest::TemporaryFolder folder;
    const DeviceStateFile file(folder.Path() + "/state");
    for (const std::string& text : cases)
    {
        // Each case overwrites the file, so every Load sees only that case's text.
        std::ofstream(file.GetPath(), std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(file.Load(), defaults) << text.substr(0, 40);
    }
}

TEST(DeviceStateFileTest, FifoInPlaceOfTheFileReadsAsDefaultsWithoutWaiting)
{
    const SimulatorTest::TemporaryFolder folder;
    const DeviceStateFile file(folder.Path() + "/state");
    // A fifo at the file's path would block a plain open for reading until some writer appears.
    ASSERT_EQ(mkfifo(file.GetPath().c_str(), 0600), 0);
    std::promise<SimulatedDevice::Settings> loaded;
    std::future<SimulatedDevice::Settings> result = loaded.get_future();
    std::thread loader([&] { loaded.set_value(file.Load()); });
    // If Load does not return within WaitTimeout, the loader counts as blocked.
    const bool waited = result.wait_for(SimulatorTest::WaitTimeout) != std::future_status::ready;
    if (waited)
    {
        // Lets a loader stuck in open() go, so that the test can end.
        const int writer = open(file.GetPath().c_str(), O_WRONLY | O_NONBLOCK);
        close(writer);
    }
    loader.join();
    EXPECT_FALSE(waited) << "loading blocked on the fifo";
    EXPECT_EQ(result.get(), SimulatedDevice::Settings());
}

TEST(DeviceStateFileTest, DamageFallsBackPerKey)
{
    // 96000 is the fourth listed rate, index 3. A buffer size of 100 is not a power of two, so
    // that key falls back to its default. Spaces around the key and value and a trailing \r are
    // tolerated, and an unknown key is ignored.
    const SimulatedDevice::Settings settings =
        DeviceStateFile::Parse("sample-rate=96000\nbuffer-size=100\r\n  clock-source = 2 \nunknown=1\n");
    EXPECT_EQ(settings.rateIndex, 3);
    EXPECT_EQ(settings.bufferSize, SimulatedDevice::Settings().bufferSize);
    EXPECT_EQ(settings.clockSource, 2);
}

TEST(DeviceStateFileTest, ALinearSizeNeedsTheLinearForm)
{
    // The form is read before the size is judged, whatever their order: with pow2, 96 is rejected
    // and the size stays at the default 256.
    EXPECT_EQ(DeviceStateFile::Parse("buffer-size=96\nbuffer-form=linear\n").bufferSize, 96);
    EXPECT_EQ(DeviceStateFile::Parse("buffer-size=96\nbuffer-form=pow2\n").bufferSize, 256);
}
