/*
 * Tests LNotificationDistributor through RecordingClient, which logs each receiver's name. The
 * tests cover delivery order (newest registration first) and the result codes. They cover
 * duplicate registrations, registrations changed while a delivery runs, and nested sends. They
 * also cover the reference counts that keep a client and a distributor linked: dropping the last
 * outside holder of either side breaks all of its registrations.
 */
#include "framework/notification/LNotificationDistributor.h"

#include "RecordingClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvo
{
namespace
{

using Testing::RecordingClient;
using Testing::TrackedDistributor;
using Log = std::vector<std::string>;

// The identifier most cases register for and send.
constexpr const wchar_t* Click = L"NID_LEFT_CLICK";

class LNotificationDistributorTest : public ::testing::Test
{
protected:
    // All clients share one log, so the log shows the order of delivery across clients.
    RCPtr<RecordingClient> MakeClient(const char* name) { return MakeRC<RecordingClient>(name, &log); }
    // Each call builds a new notification and returns Distribute's result.
    HRESULT SendClick() { return distributor->Distribute(LNotification::Create(Click).Get()); }

    Log log;
    RCPtr<LNotificationDistributor> distributor{MakeRC<LNotificationDistributor>()};
};

TEST_F(LNotificationDistributorTest, MostRecentRegistrationHearsFirst)
{
    const auto a = MakeClient("A"), b = MakeClient("B"), c = MakeClient("C");
    for (const auto& client : {a, b, c})
        ASSERT_NE(client->Register(distributor.Get(), Click), nullptr);
    EXPECT_EQ(SendClick(), S_OK);
    // Delivery runs from the most recent registration to the oldest.
    EXPECT_EQ(log, (Log{"C", "B", "A"}));
    // The receiver sees the interned form of the identifier string.
    EXPECT_EQ(a->lastIdentifier, InternNotificationId(Click));
}

TEST_F(LNotificationDistributorTest, OnlyReceiversOfTheIdentifierHearIt)
{
    const auto a = MakeClient("A"), b = MakeClient("B");
    a->Register(distributor.Get(), Click);
    b->Register(distributor.Get(), L"NID_MOUSE_MOVE");
    SendClick();
    EXPECT_EQ(log, (Log{"A"}));
}

// Null arguments give E_INVALIDARG. Requests with nothing to do give S_FALSE: a send with no
// receivers, an empty identifier, or removing a registration that does not exist. The client-side
// Register returns null on failure.
TEST_F(LNotificationDistributorTest, ResultCodes)
{
    const auto a = MakeClient("A");
    EXPECT_EQ(distributor->Distribute(nullptr), E_INVALIDARG);
    EXPECT_EQ(SendClick(), S_FALSE);
    EXPECT_EQ(distributor->RegisterClient(nullptr, Click), E_INVALIDARG);
    EXPECT_EQ(distributor->RegisterClient(a.Get(), L""), S_FALSE);
    EXPECT_EQ(distributor->UnregisterClient(nullptr, Click), E_INVALIDARG);
    EXPECT_EQ(distributor->UnregisterClient(a.Get(), Click), S_FALSE);
    EXPECT_EQ(a->Register(nullptr, Click), nullptr);
    EXPECT_EQ(a->Register(distributor.Get(), nullptr), nullptr);
    EXPECT_EQ(a->Unregister(nullptr, Click), E_INVALIDARG);
    EXPECT_EQ(a->Unregister(distributor.Get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(a->Unregister(distributor.Get(), Click), S_FALSE);

    // Once registered and unregistered again, the pool stays but is empty.
    a->Register(distributor.Get(), Click);
    EXPECT_EQ(a->Unregister(distributor.Get(), Click), S_OK);
    EXPECT_EQ(SendClick(), S_FALSE);
}

TEST_F(LNotificationDistributorTest, RegisteringTwiceUpdatesTheFlagsAndDeliversOnce)
{
    const auto a = MakeClient("A");
    ASSERT_EQ(distributor->RegisterClient(a.Get(), Click, 2), S_OK);
    // A second registration returns S_FALSE but replaces the flags (2 becomes 6), and the client
    // is still counted once.
    EXPECT_EQ(distributor->RegisterClient(a.Get(), Click, 6), S_FALSE);
    std::uint32_t flags = 0;
    EXPECT_EQ(distributor->GetFlags(a.Get(), Click, flags), S_OK);
    EXPECT_EQ(flags, 6u);
    // Asking for flags under an identifier the client is not registered for gives E_FAIL.
    EXPECT_EQ(distributor->GetFlags(a.Get(), L"NID_MOUSE_MOVE", flags), E_FAIL);
    EXPECT_EQ(distributor->GetRegisteredClientCount(), 1);
    SendClick();
    EXPECT_EQ(log, (Log{"A"}));
    // The client was registered on the distributor directly, so the test removes it there before
    // ending.
    distributor->UnregisterClientEverywhere(a.Get());
}

TEST_F(LNotificationDistributorTest, ClientRegisteringTwiceKeepsOneRegistration)
{
    const auto a = MakeClient("A");
    // Both calls return the same interned identifier, and the repeat adds no second registration
    // or internal reference.
    EXPECT_EQ(a->Register(distributor.Get(), Click), InternNotificationId(Click));
    EXPECT_EQ(a->Register(distributor.Get(), Click), InternNotificationId(Click));
    EXPECT_EQ(a->GetRegistrationCount(), 1);
    EXPECT_EQ(a->GetInternalRefCount(), 1);
    SendClick();
    EXPECT_EQ(a->receiveCount, 1);
}

TEST_F(LNotificationDistributorTest, ReceiverUnregisteringAnotherDuringDeliverySkipsIt)
{
    const auto a = MakeClient("A"), b = MakeClient("B"), c = MakeClient("C");
    for (const auto& client : {a, b, c})
        client->Register(distributor.Get(), Click);
    // B runs before A, so A is removed before its turn and never hears this send.
    b->onReceive = [&](LNotificationDistributor* sender, LNotification*) { a->Unregister(sender, Click); };
    SendClick();
    EXPECT_EQ(log, (Log{"C", "B"}));
}

TEST_F(LNotificationDistributorTest, ReceiverUnregisteringItselfDuringDeliveryKeepsTheOthers)
{
    const auto a = MakeClient("A"), b = MakeClient("B"), c = MakeClient("C");
    for (const auto& client : {a, b, c})
        client->Register(distributor.Get(), Click);
    // C and A still hear the current send, and the second send skips B.
    b->onReceive = [&](LNotificationDistributor* sender, LNotification*) { b->Unregister(sender, Click); };
    SendClick();
    SendClick();
    EXPECT_EQ(log, (Log{"C", "B", "A", "C", "A"}));
}

TEST_F(LNotificationDistributorTest, ReceiverUnregisteringADeliveredOneKeepsTheRest)
{
    const auto a = MakeClient("A"), b = MakeClient("B"), c = MakeClient("C");
    for (const auto& client : {a, b, c})
        client->Register(distributor.Get(), Click);
    // C has already heard, so removing it does not disturb A's turn.
    b->onReceive = [&](LNotificationDistributor* sender, LNotification*) { c->Unregister(sender, Click); };
    SendClick();
    EXPECT_EQ(log, (Log{"C", "B", "A"}));
}

TEST_F(LNotificationDistributorTest, ReceiverRegisteredDuringDeliveryHearsFromTheNextOne)
{
    const auto a = MakeClient("A"), d = MakeClient("D");
    a->Register(distributor.Get(), Click);
    // D joins after this pass was set up, so it first hears the next send, where it is newest and
    // goes first.
    a->onReceive = [&](LNotificationDistributor* sender, LNotification*) { d->Register(sender, Click); };
    SendClick();
    EXPECT_EQ(log, (Log{"A"}));
    SendClick();
    EXPECT_EQ(log, (Log{"A", "D", "A"}));
}

// Trace: the outer send reaches C, then B. B sends again and that inner pass reaches C, B and A;
// the outer pass then resumes with A, giving C, B, C, B, A, A.
TEST_F(LNotificationDistributorTest, NestedSendOfTheSameIdentifierDoesNotCutTheOuterOneShort)
{
    const auto a = MakeClient("A"), b = MakeClient("B"), c = MakeClient("C");
    for (const auto& client : {a, b, c})
        client->Register(distributor.Get(), Click);
    bool nested = false;
    b->onReceive = [&](LNotificationDistributor*, LNotification*)
    {
        // The flag lets B send only once, which avoids endless recursion.
        if (!std::exchange(nested, true))
            SendClick();
    };
    SendClick();
    EXPECT_EQ(log, (Log{"C", "B", "C", "B", "A", "A"}));
}

TEST_F(LNotificationDistributorTest, RegistrationsHoldBothSides)
{
    const auto a = MakeClient("A");
    const std::int32_t distributorCount = distributor->GetRefCount();
    a->Register(distributor.Get(), Click);
    a->Register(distributor.Get(), L"NID_MOUSE_MOVE");
    // One reference per registration plus one for the process-wide list, all internal.
    EXPECT_EQ(distributor->GetRefCount(), distributorCount + 3);
    EXPECT_EQ(distributor->GetInternalRefCount(), 3);
    EXPECT_TRUE(LNotificationDistributor::IsActive(distributor.Get()));
    // One outside reference plus one internal reference per registration gives 3.
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(a->GetInternalRefCount(), 2);
    EXPECT_EQ(a->GetDistributors(), (std::vector<LNotificationDistributor*>{distributor.Get()}));

    // The return value counts the registrations removed, and every count goes back to its value
    // before registering.
    EXPECT_EQ(a->UnregisterFromAll(), 2);
    EXPECT_EQ(distributor->GetRefCount(), distributorCount);
    EXPECT_EQ(distributor->GetInternalRefCount(), 0);
    EXPECT_FALSE(LNotificationDistributor::IsActive(distributor.Get()));
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(a->GetInternalRefCount(), 0);
    EXPECT_TRUE(a->GetDistributors().empty());
}

// The client keeps the distributor in its list until its last registration there is removed.
TEST_F(LNotificationDistributorTest, ClientLeavesTheListOnlyWithItsLastRegistrationThere)
{
    const auto a = MakeClient("A");
    a->Register(distributor.Get(), Click);
    a->Register(distributor.Get(), L"NID_MOUSE_MOVE");
    EXPECT_EQ(a->Unregister(distributor.Get(), Click), S_OK);
    EXPECT_EQ(a->GetDistributors().size(), 1u);
    EXPECT_EQ(a->Unregister(distributor.Get(), L"NID_MOUSE_MOVE"), S_OK);
    EXPECT_TRUE(a->GetDistributors().empty());
    EXPECT_EQ(a->GetRegistrationCount(), 0);
}

TEST_F(LNotificationDistributorTest, ReleasingTheLastOutsideHolderOfAClientUnregistersItEverywhere)
{
    bool destroyed = false;
    const auto other = MakeRC<LNotificationDistributor>();
    auto client = MakeRC<RecordingClient>("A", &log, &destroyed);
    client->Register(distributor.Get(), Click);
    client->Register(other.Get(), Click);
    // The internal references from registrations do not keep the client alive. Releasing its last
    // outside holder destroys it and clears it from both distributors.
    client.Reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(distributor->GetRegisteredClientCount(), 0);
    EXPECT_EQ(other->GetRegisteredClientCount(), 0);
    EXPECT_EQ(distributor->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1);
    EXPECT_EQ(SendClick(), S_FALSE);
}

TEST_F(LNotificationDistributorTest, ReleasingTheLastOutsideHolderOfADistributorLetsItsClientsGo)
{
    bool destroyed = false;
    RCPtr<LNotificationDistributor> tracked = MakeRC<TrackedDistributor>(&destroyed);
    const auto a = MakeClient("A");
    a->Register(tracked.Get(), Click);
    a->Register(distributor.Get(), Click);
    // The tracked distributor is destroyed, and the client loses only its registration there.
    tracked.Reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(a->GetRegistrationCount(), 1);
    EXPECT_EQ(a->GetDistributors(), (std::vector<LNotificationDistributor*>{distributor.Get()}));
    SendClick();
    EXPECT_EQ(log, (Log{"A"}));
}

// A receiver without bookkeeping that refuses to unregister.
class StubbornReceiver : public LNotificationReceiver
{
public:
    HRESULT Receive(LNotificationDistributor*, LNotification*) override { return S_OK; }
    // Refusing with E_FAIL means the distributor cannot rely on the receiver to remove itself
    // during shutdown.
    HRESULT Unregister(LNotificationDistributor*, const wchar_t*) override { return E_FAIL; }
};

TEST_F(LNotificationDistributorTest, ShutDownRemovesReceiversThatRefuseToUnregister)
{
    bool destroyed = false;
    RCPtr<LNotificationDistributor> tracked = MakeRC<TrackedDistributor>(&destroyed);
    const auto stubborn = MakeRC<StubbornReceiver>();
    ASSERT_EQ(tracked->RegisterClient(stubborn.Get(), Click), S_OK);
    tracked.Reset();
    EXPECT_TRUE(destroyed);
    // The destroyed distributor still gave back its reference, leaving only the test's reference.
    EXPECT_EQ(stubborn->GetRefCount(), 1);
}

} // namespace
} // namespace Orvo
