/*
 * Tests the wrapper around the dynamically loaded device library. It covers the -1 every call
 * returns when no library loads, the default library path, and loading from an open descriptor
 * whatever path is named. It also covers converting the library's QUOR_Variant records to Variants
 * and round trips through the real library. Finally it shows that exceptions thrown by a report
 * callback do not reach the library's thread; for that it uses a stub library in its own folder,
 * which keeps the callback and context passed to its last connect.
 */
#include "app/engine/QUOR_DeviceInterface.h"

#include "framework/platform/DynamicLibrary.h"
#include "framework/utilities/ListLayout.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

using namespace Orvo;

namespace Tavik
{
namespace
{

TEST(QUOR_DeviceInterfaceTest, WithoutALibraryEveryCallFailsWithMinusOne)
{
    // The four paths are the NoLoad marker, a missing file, a bare file name and an existing file
    // that is not a library.
    for (const std::string& path :
         {std::string(QUOR_DeviceInterface::NoLoad), std::string("/nonexistent/Device.so"),
          std::string("DeviceInterface.so"), std::string("/etc/hostname")})
    {
        SCOPED_TRACE(path);
        QUOR_DeviceInterface device(path);
        EXPECT_FALSE(device.IsLoaded());
        // A zeroed description is enough because no call reaches a library.
        const QUOR_DeviceInterface::Description desc{};
        // Given a non-empty start so the test can see the failed call clear it.
        Variant value(std::int32_t{3});
        EXPECT_EQ(device.FindDevices(value), -1);
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(device.ConnectDevice(desc, nullptr, nullptr), -1);
        EXPECT_EQ(device.IsDeviceConnected(desc), -1);
        value = Variant(std::int32_t{3});
        EXPECT_EQ(device.GetParamValue(desc, 5, value), -1);
        EXPECT_TRUE(value.IsEmpty());
        EXPECT_EQ(device.SetParamValue(desc, 5, Variant(48000.0)), -1);
        EXPECT_EQ(device.DisconnectDevice(desc), -1);
        EXPECT_EQ(device.RequestParamValues(desc, 0, 11), -1);
        EXPECT_EQ(device.ReleaseAll(), -1);
    }
}

TEST(QUOR_DeviceInterfaceTest, DefaultIsTheLibraryInTheProgramFolder)
{
    // An empty path selects DeviceInterface.so in the program's folder.
    const QUOR_DeviceInterface device("");
    EXPECT_EQ(device.GetPath(), std::string(ORVO_BIN_DIR) + "/DeviceInterface.so");
    EXPECT_TRUE(device.IsLoaded());
}

TEST(QUOR_DeviceInterfaceTest, AnOpenFileIsLoadedWhateverItsPathNamesNow)
{
    const std::string library = std::string(ORVO_BIN_DIR) + "/DeviceInterface.so";
    // The descriptor is what gets loaded, so naming a text file as the path does not stop loading.
    const QUOR_DeviceInterface device("/etc/hostname",
                                      Platform::UniqueFd(open(library.c_str(), O_RDONLY | O_CLOEXEC)));
    EXPECT_TRUE(device.IsLoaded());
    // NoLoad prevents loading even when a usable descriptor is supplied.
    const QUOR_DeviceInterface noLoad(QUOR_DeviceInterface::NoLoad,
                                      Platform::UniqueFd(open(library.c_str(), O_RDONLY | O_CLOEXEC)));
    EXPECT_FALSE(noLoad.IsLoaded());
}

TEST(QUOR_DeviceInterfaceTest, LibraryRecordsBecomeVariants)
{
    char text[] = "abc";
    std::uint8_t bytes[] = {9, 8, 7};
    // A list is serialized into a block, and that block with its size is handed over as a raw list
    // record.
    const Variant list = ListLayout::MakeList({Variant(1.0)});
    std::uint32_t listSize = 0;
    const void* listBlock = list.GetData(listSize);

    // Value-initialized, so records left partly filled have null blocks and zero sizes.
    QUOR_Variant records[9]{};
    records[0].kind = QUOR_KIND_BOOL;
    records[0].value.boolean = 1;
    records[1].kind = QUOR_KIND_INT32;
    records[1].value.int32 = -4;
    records[2].kind = QUOR_KIND_DOUBLE;
    records[2].value.real64 = 2.5;
    records[3].kind = QUOR_KIND_TEXT;
    records[3].value.block = text;
    records[3].size = 2; // no terminating zero inside the block: the text stops at its end
    records[4].kind = QUOR_KIND_BYTES_REF;
    records[4].value.block = bytes;
    records[4].size = 3;
    records[5].kind = QUOR_KIND_LIST;
    records[5].value.block = const_cast<void*>(listBlock);
    records[5].size = listSize;
    // Kind 11 is not one of the named kinds, and its record converts to an empty Variant.
    records[6].kind = 11;
    records[7].kind = QUOR_KIND_BYTES;
    records[7].size = 5; // a block size without a block
    records[8].kind = QUOR_KIND_INT64;
    // A value above the 32-bit range, so a truncation to int32 would show.
    records[8].value.int64 = 1LL << 40;

    EXPECT_TRUE(QUOR_DeviceInterface::ToVariant(records[0]).ToBool());
    EXPECT_EQ(QUOR_DeviceInterface::ToVariant(records[1]).ToInt32(), -4);
    EXPECT_EQ(QUOR_DeviceInterface::ToVariant(records[2]).ToDouble(), 2.5);
    EXPECT_STREQ(QUOR_DeviceInterface::ToVariant(records[3]).GetText(), "ab");
    const Variant owned = QUOR_DeviceInterface::ToVariant(records[4]);
    EXPECT_EQ(owned.GetKind(), VariantKind::Bytes);
    // The source byte is changed after conversion; the converted value still reads 9, because a
    // BYTES_REF record becomes owned Bytes with its own copy.
    bytes[0] = 0;
    EXPECT_EQ(owned.ToInt32() & 0xFF, 9);
    EXPECT_EQ(ListLayout::GetElement(QUOR_DeviceInterface::ToVariant(records[5]), 0).ToDouble(), 1.0);
    EXPECT_TRUE(QUOR_DeviceInterface::ToVariant(records[6]).IsEmpty());
    // A block size with a null block yields an empty value instead of a read.
    EXPECT_TRUE(QUOR_DeviceInterface::ToVariant(records[7]).IsEmpty());
    EXPECT_EQ(QUOR_DeviceInterface::ToVariant(records[8]).ToInt64(), 1LL << 40);
}

TEST(QUOR_DeviceInterfaceTest, ValuesCrossTheLibraryBoundaryBothWays)
{
    const Orvo::Test::TemporaryFolder folder;
    // TAVIK_SIM_DIR points at a fresh temporary folder only while this test runs.
    const Orvo::Test::ScopedEnvironment environment({{"TAVIK_SIM_DIR", folder.GetPath()}});
    QUOR_DeviceInterface device(std::string(ORVO_BIN_DIR) + "/DeviceInterface.so");
    ASSERT_TRUE(device.IsLoaded());
    Variant devices;
    ASSERT_GE(device.FindDevices(devices), 0);
    // The result is a byte block holding descriptions; the first one is copied out below.
    ASSERT_GE(devices.GetSize(), sizeof(QUOR_DeviceInterface::Description));
    QUOR_DeviceInterface::Description desc;
    std::uint32_t size = 0;
    std::memcpy(&desc, devices.GetData(size), sizeof desc);

    // Only a negative result counts as failure, so success is checked with EXPECT_GE against 0.
    EXPECT_GE(device.SetParamValue(desc, 3, Variant(std::int32_t{512})), 0);
    Variant value;
    EXPECT_GE(device.GetParamValue(desc, 3, value), 0);
    EXPECT_EQ(value.ToInt32(), 512);
    // Identifier 8 reads back as a list of 5 entries whose fourth entry is itself a list of 2.
    EXPECT_GE(device.GetParamValue(desc, 8, value), 0);
    EXPECT_EQ(ListLayout::GetCount(value), 5);
    EXPECT_EQ(ListLayout::GetCount(ListLayout::GetElement(value, 3)), 2);
    // A text value for identifier 5 is refused with a negative result.
    EXPECT_LT(device.SetParamValue(desc, 5, Variant("fast")), 0);
    device.Unload();
    EXPECT_FALSE(device.IsLoaded());
}

TEST(QUOR_DeviceInterfaceTest, AnExceptionInTheReportPathStaysOnThisSideOfTheLibrary)
{
    const std::string path = std::string(ORVO_BIN_DIR) + "/stub-device/DeviceInterface.so";
    QUOR_DeviceInterface device(path);
    ASSERT_TRUE(device.IsLoaded());
    // The stub is opened a second time so the test can call its exported StubDevice_Report
    // directly.
    Platform::DynamicLibrary stub;
    ASSERT_TRUE(stub.Open(path));
    const auto reportFromLibrary =
        stub.FunctionNamed<std::int32_t(std::int32_t, std::int32_t)>("StubDevice_Report");
    ASSERT_NE(reportFromLibrary, nullptr);

    const std::function<void()> throwers[] = {
        [] { throw std::bad_alloc(); },
        [] { throw std::runtime_error("report"); },
        [] { throw 7; },
    };
    // One thrower per exception type: a standard bad_alloc, a runtime_error and a plain int.
    for (const std::function<void()>& thrower : throwers)
    {
        std::function<void()> onReport = thrower;
        const QUOR_DeviceInterface::Description desc{};
        // Each connect replaces the callback and context the stub holds, so the report below runs
        // the current thrower.
        ASSERT_EQ(device.ConnectDevice(
                      desc,
                      [](void* context, std::int32_t, const Variant&)
                      { (*static_cast<std::function<void()>*>(context))(); },
                      &onReport),
                  0);
        // StubDevice_Report returns 1 when an exception came back out of the callback on the
        // library's thread and 0 when it did not.
        EXPECT_EQ(reportFromLibrary(3, 1024), 0) << "an exception reached the library's thread";
    }
}

} // namespace
} // namespace Tavik
