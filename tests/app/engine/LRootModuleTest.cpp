/*
 * Tests a root module that has no device attached, using the device tree the root builds under it.
 * It covers how the children are placed at identifiers counted from a chosen first one, and how
 * any identifier is routed to the child that owns it. It also covers the logic errors raised for
 * misplaced modules and out-of-range local access, storing values and announcing only changes, and
 * value comparison. Build must run before a test touches m_root. Record collects every
 * announcement in m_announcements, so tests can count and inspect them afterwards.
 */
#include "app/engine/LRootModule.h"

#include "framework/utilities/ListLayout.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace Orvo;
using Orvo::Test::ThrownMessage;

namespace Tavik
{
namespace
{

// A root without device and its tree, placed at `first`, with its announcements recorded.
class LRootModuleTest : public ::testing::Test
{
protected:
    // One call of the change callback as Record saw it: the identifier in the root's numbering and
    // its own copy of the value.
    struct Announcement
    {
        std::int32_t id;
        Variant value;
    };

    // Replaces any earlier root, so a test may call it more than once, as the placement test does
    // once per first identifier. The root is placed with no parent because it heads its own tree.
    void Build(std::int32_t first)
    {
        m_root = CreateParamModule<LRootModule>(true, std::string());
        m_root->SetFirstParamID(nullptr, first, 0);
        m_root->SetChangeCallback(&LRootModuleTest::Record, this);
    }

    // Has the callback signature SetChangeCallback takes: the fixture comes back as context
    // because Build passes this next to the function.
    static HRESULT Record(void* context, std::int32_t id, const Variant& value)
    {
        static_cast<LRootModuleTest*>(context)->m_announcements.push_back({id, value});
        return S_OK;
    }

    RCPtr<LRootModule> m_root;
    std::vector<Announcement> m_announcements;
};

TEST_F(LRootModuleTest, IdentifiersArePlacedAndRoutedToTheirOwners)
{
    // Zero, a positive and a negative start are all tried, so every expectation below is written
    // as an offset from first rather than a fixed number.
    for (const std::int32_t first : {0, 100, -20})
    {
        SCOPED_TRACE(first);
        Build(first);
        const RCPtr<IDevice> device = m_root->GetDevice();
        // With first at 100 the device and its versions start at 100, driver standard properties
        // at 102 and audio status at 109.
        EXPECT_EQ(device->GetFirstParamID(), first);
        EXPECT_EQ(device->GetVersions()->GetFirstParamID(), first);
        EXPECT_EQ(device->GetDriverStandardProperties()->GetFirstParamID(), first + 2);
        EXPECT_EQ(device->GetAudioStatus()->GetFirstParamID(), first + 9);
        // Parents are set as the tree is built: the device hangs under the root and each child
        // under the device.
        EXPECT_EQ(device->GetParent(), m_root.Get());
        EXPECT_EQ(device->GetAudioStatus()->GetParent(), device.Get());

        // Offsets 0 and 1 belong to versions, 2 to 8 to driver standard properties and 9 and 10 to
        // audio status. Offset 11 lies past the last child and the negative offsets lie before the
        // device, so both lookups must find no owner there.
        const struct
        {
            std::int32_t offset;
            LParameterizedModule* owner;
        } routes[] = {
            {0, device->GetVersions().Get()},
            {1, device->GetVersions().Get()},
            {2, device->GetDriverStandardProperties().Get()},
            {8, device->GetDriverStandardProperties().Get()},
            {9, device->GetAudioStatus().Get()},
            {10, device->GetAudioStatus().Get()},
            {11, nullptr},
            {-1, nullptr},
            {-2, nullptr},
            {-248, nullptr},
        };
        for (const auto& route : routes)
        {
            // FindParamModule returns a plain pointer and GetParamModule a counted one; checking
            // both keeps the two lookups in agreement.
            EXPECT_EQ(m_root->FindParamModule(first + route.offset), route.owner) << route.offset;
            EXPECT_EQ(m_root->GetParamModule(first + route.offset).Get(), route.owner) << route.offset;
        }
    }
}

// Each child is asked to start one step away from where the root placed it; the expected message
// names the module whose own check refused.
TEST_F(LRootModuleTest, ModulesPlacedAwayFromTheirRootRaiseLogicErrors)
{
    Build(0);
    const RCPtr<IDevice> device = m_root->GetDevice();
    const struct
    {
        LParameterizedModule* module;
        std::int32_t first;
        const char* message;
    } cases[] = {
        {device->GetAudioStatus().Get(), 8,
         "Logic Error : Invalid FirstParamID : LAudioStatus::SetFirstParamID : Engine\\AudioStatus : Line "
         "32"},
        {device->GetVersions().Get(), 1,
         "Logic Error : Invalid FirstParamID : LVersions::SetFirstParamID : Engine\\Versions : Line 32"},
        {device->GetDriverStandardProperties().Get(), 3,
         "Logic Error : Invalid FirstParamID : LDriverStandardProperties::SetFirstParamID : "
         "Engine\\DriverStandardProperties : Line 32"},
        // The device's children check themselves first.
        {device.Get(), 1,
         "Logic Error : Invalid FirstParamID : LVersions::SetFirstParamID : Engine\\Versions : Line 32"},
    };
    for (const auto& test : cases)
    {
        // The existing parent is passed back, so only the first identifier differs from a valid
        // placement.
        LParameterizedModule* parent = test.module->GetParent();
        EXPECT_EQ(
            ThrownMessage<std::logic_error>([&] { test.module->SetFirstParamID(parent, test.first, 0); }),
            test.message);
    }
    // A tree of its own may start anywhere.
    const RCPtr<LDevice> lone = CreateParamModule<LDevice>();
    EXPECT_EQ(ThrownMessage<std::logic_error>([&] { lone->SetFirstParamID(nullptr, 7, 0); }),
              "nothing thrown");
    // Placed at 7, audio status starts at 7 + 9 = 16, the same offset of 9 seen inside the root's
    // tree.
    EXPECT_EQ(lone->GetAudioStatus()->GetFirstParamID(), 16);
}

TEST_F(LRootModuleTest, LocalAccessOutsideTheOwnRangeRaisesLogicErrors)
{
    Build(0);
    const RCPtr<IDevice> device = m_root->GetDevice();
    // Shared by every case through the lambdas' reference captures; its contents do not matter
    // because each call is refused.
    Variant value;
    const struct
    {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { device->GetVersions()->SetParamValueLocal(2, value); },
         "Logic Error : LVersions::SetParamValueLocal : Engine\\Versions : Line 55"},
        {[&] { device->GetVersions()->GetParamValueLocal(value, -1); },
         "Logic Error : LVersions::GetParamValueLocal : Engine\\Versions : Line 88"},
        {[&] { device->GetAudioStatus()->SetParamValueLocal(8, value); },
         "Logic Error : LAudioStatus::SetParamValueLocal : Engine\\AudioStatus : Line 55"},
        {[&] { device->GetAudioStatus()->GetParamValueLocal(value, 11); },
         "Logic Error : LAudioStatus::GetParamValueLocal : Engine\\AudioStatus : Line 88"},
        {[&] { device->GetDriverStandardProperties()->SetParamValueLocal(9, value); },
         "Logic Error : LDriverStandardProperties::SetParamValueLocal : Engine\\DriverStandardProperties : "
         "Line 80"},
        {[&] { device->GetDriverStandardProperties()->GetParamValueLocal(value, 1); },
         "Logic Error : LDriverStandardProperties::GetParamValueLocal : Engine\\DriverStandardProperties : "
         "Line "
         "138"},
        {[&] { device->SetParamValueLocal(0, value); },
         "Logic Error : LDevice::SetParamValueLocal : Engine\\Device : Line 40"},
        {[&] { device->GetParamValueLocal(value, 0); },
         "Logic Error : LDevice::GetParamValueLocal : Engine\\Device : Line 46"},
        {[&] { m_root->SetParamValueLocal(0, value); },
         "Logic Error : LRootModule::SetParamValueLocal : Engine\\RootModule : Line 25"},
        {[&] { m_root->GetParamValueLocal(value, 0); },
         "Logic Error : LRootModule::GetParamValueLocal : Engine\\RootModule : Line 31"},
    };
    // Each message names the class, method and module path of the check that fired.
    for (const auto& test : cases)
        EXPECT_EQ(ThrownMessage<std::logic_error>(test.action), test.message);
}

TEST_F(LRootModuleTest, StoringAnnouncesOnlyChanges)
{
    Build(0);
    // Only the first 256, the 512 and the int64 512 are announced; the repeated 256 is not, which
    // gives three announcements.
    EXPECT_EQ(m_root->StoreParamValue(3, Variant(std::int32_t{256})), S_OK);
    EXPECT_EQ(m_root->StoreParamValue(3, Variant(std::int32_t{256})), S_OK);
    EXPECT_EQ(m_root->StoreParamValue(3, Variant(std::int32_t{512})), S_OK);
    // The same number in another kind is a change.
    EXPECT_EQ(m_root->StoreParamValue(3, Variant(std::int64_t{512})), S_OK);
    ASSERT_EQ(m_announcements.size(), 3u);
    EXPECT_EQ(m_announcements[0].value.ToInt32(), 256);
    EXPECT_EQ(m_announcements[2].value.GetKind(), VariantKind::Int64);

    // Identifiers outside the tree, such as 11 past the last child and -1 before it, return -1 and
    // announce nothing.
    EXPECT_EQ(m_root->StoreParamValue(11, Variant(true)), -1);
    EXPECT_EQ(m_root->StoreParamValue(-1, Variant(true)), -1);
    EXPECT_EQ(m_announcements.size(), 3u);
}

// Each pair is compared in both orders, so AreEqual must also be symmetric.
TEST_F(LRootModuleTest, ValuesCompareByKindAndContents)
{
    // Two arrays with the same contents at different addresses.
    const std::uint8_t bytes[] = {1, 2, 3};
    const std::uint8_t other[] = {1, 2, 3};
    const struct
    {
        Variant first;
        Variant second;
        bool equal;
    } cases[] = {
        {Variant(), Variant(), true},
        {Variant(true), Variant(true), true},
        {Variant(true), Variant(std::int32_t{1}), false},
        {Variant(48000.0), Variant(48000.0), true},
        {Variant(48000.0), Variant(44100.0), false},
        {Variant(1.5f), Variant(1.5f), true},
        {Variant(std::int64_t{7}), Variant(std::int64_t{8}), false},
        {Variant("abc"), Variant("abc"), true},
        {Variant("abc"), Variant("abd"), false},
        {Variant("abc"), Variant("abcd"), false},
        {Variant(VariantKind::Bytes, bytes, 3), Variant(VariantKind::Bytes, other, 3), true},
        {Variant(VariantKind::ExternalBytes, bytes, 3), Variant(VariantKind::ExternalBytes, bytes, 3), true},
        {Variant(VariantKind::ExternalBytes, bytes, 3), Variant(VariantKind::ExternalBytes, other, 3), false},
        {Variant(VariantKind::ExternalBlock, bytes, 3), Variant(VariantKind::ExternalBlock, bytes, 2), false},
        {ListLayout::MakeList({Variant(1.0)}), ListLayout::MakeList({Variant(1.0)}), true},
        {ListLayout::MakeList({Variant(1.0)}), ListLayout::MakeList({Variant(2.0)}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(LRootModule::AreEqual(cases[i].first, cases[i].second), cases[i].equal) << i;
        EXPECT_EQ(LRootModule::AreEqual(cases[i].second, cases[i].first), cases[i].equal) << i;
    }
}

TEST_F(LRootModuleTest, WithoutDeviceWritesReachTheStoreAndReadsComeFromIt)
{
    Build(0);
    EXPECT_TRUE(m_root->HasNoDevice());
    Variant value(std::int32_t{1});
    // Identifier 7 has nothing stored, so the earlier int32 1 is replaced by an empty value.
    m_root->GetParamValue(value, 7);
    EXPECT_TRUE(value.IsEmpty());

    // Identifier -2 reads as a Bool false without any store, while -248 reads empty.
    m_root->GetParamValue(value, -2);
    EXPECT_EQ(value.GetKind(), VariantKind::Bool);
    EXPECT_FALSE(value.ToBool());
    m_root->GetParamValue(value, -248);
    EXPECT_TRUE(value.IsEmpty());

    // A write with no device goes straight to the store and is announced under its own identifier.
    EXPECT_EQ(m_root->SetParamValue(5, Variant(44100.0)), S_OK);
    ASSERT_EQ(m_announcements.size(), 1u);
    EXPECT_EQ(m_announcements[0].id, 5);
    m_root->GetParamValue(value, 5);
    EXPECT_EQ(value.ToDouble(), 44100.0);
    // Identifier 12 is outside the tree, so the write returns -1 and adds no announcement.
    EXPECT_EQ(m_root->SetParamValue(12, Variant(1.0)), -1);

    // Broadcasting reads the attached state from the library: empty, since none is loaded.
    m_announcements.clear();
    // The second argument is a count: (-2, 1) announces one value, and (4, 2) announces
    // identifiers 4 and 5, giving three in all. Identifier 4 is empty and 5 carries the 44100
    // stored above.
    EXPECT_EQ(m_root->BroadcastParamValues(-2, 1), S_OK);
    EXPECT_EQ(m_root->BroadcastParamValues(4, 2), S_OK);
    ASSERT_EQ(m_announcements.size(), 3u);
    EXPECT_TRUE(m_announcements[0].value.IsEmpty());
    EXPECT_EQ(m_announcements[1].id, 4);
    EXPECT_TRUE(m_announcements[1].value.IsEmpty());
    EXPECT_EQ(m_announcements[2].value.ToDouble(), 44100.0);
}

TEST_F(LRootModuleTest, DeviceReportsStoreAndAnnounceInTheRootsNumbering)
{
    // The device reports in its own numbering and the root announces in its numbering: with first
    // at 100, report 5 becomes 105 and -2 becomes 98.
    Build(100);
    m_root->ReportParamValue(5, Variant(96000.0));
    // The repeated 96000 is not announced again.
    m_root->ReportParamValue(5, Variant(96000.0));
    // Both reports at -2 are announced although the value repeats, and nothing is stored for it:
    // reading 98 below stays empty.
    m_root->ReportParamValue(-2, Variant(true));
    m_root->ReportParamValue(-2, Variant(true));
    // Reports at 11 and -248 fall outside the tree and are dropped without an announcement.
    m_root->ReportParamValue(11, Variant(true));
    m_root->ReportParamValue(-248, Variant(true));
    ASSERT_EQ(m_announcements.size(), 3u);
    EXPECT_EQ(m_announcements[0].id, 105);
    EXPECT_EQ(m_announcements[1].id, 98);
    EXPECT_EQ(m_announcements[2].id, 98);
    Variant value;
    // Stored values are read back in the root's numbering.
    m_root->GetStoredParamValue(value, 105);
    EXPECT_EQ(value.ToDouble(), 96000.0);
    m_root->GetStoredParamValue(value, 98);
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(LRootModuleTest, AReportWhoseAnnouncementFailsLeavesTheStoreAsItWas)
{
    Build(0);
    m_root->ReportParamValue(3, Variant(std::int32_t{256}));
    // The context is null because this callback ignores it and only throws.
    m_root->SetChangeCallback([](void*, std::int32_t, const Variant&) -> HRESULT { throw std::bad_alloc(); },
                              nullptr);
    // The exception passes out of ReportParamValue to the caller.
    EXPECT_THROW(m_root->ReportParamValue(3, Variant(std::int32_t{512})), std::bad_alloc);
    Variant value;
    m_root->GetStoredParamValue(value, 3);
    // The store still holds 256, so the failed 512 was never kept.
    EXPECT_EQ(value.ToInt32(), 256);

    // The same value reported again is a change once more, and is announced.
    m_root->SetChangeCallback(&LRootModuleTest::Record, this);
    // Because 256 is still stored, 512 counts as a change and is announced.
    m_root->ReportParamValue(3, Variant(std::int32_t{512}));
    ASSERT_EQ(m_announcements.size(), 2u);
    EXPECT_EQ(m_announcements[1].value.ToInt32(), 512);
}

TEST_F(LRootModuleTest, WithoutParentTheDefaultsRefuse)
{
    // A versions module with no parent has nowhere to send values, so its defaults refuse.
    const RCPtr<LVersions> versions = CreateParamModule<LVersions>();
    versions->SetFirstParamID(nullptr, 0, 0);
    Variant value(std::int32_t{1});
    // The local write returns -1, the store returns E_FAIL and the read leaves the value empty,
    // replacing the earlier 1.
    EXPECT_EQ(versions->SetParamValueLocal(0, value), -1);
    EXPECT_EQ(versions->StoreParamValue(0, value), E_FAIL);
    versions->GetParamValueLocal(value, 1);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(versions->GetParamCount(), 2);
}

} // namespace
} // namespace Tavik
