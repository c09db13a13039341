/*
 * Tests the handler that binds a client's member functions to pairs of source distributor and
 * notification identifier, and the scoped disabler that suspends one such binding.
 * DisablerTestOwner routes every notification it receives into its handler, so bound methods are
 * reached either through a distributor's Distribute or through the fixture's Send, which calls
 * Dispatch directly. The disabler tests check three things: the binding is gone for exactly the
 * disabler's lifetime, it comes back with its flags even when an exception unwinds the scope, and
 * constructing a disabler for an absent binding throws.
 */
#include "framework/notification/LNotificationHandler.h"

#include "framework/notification/CAutoNotificationDisabler.h"
#include "framework/notification/LNotificationClient.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvo
{

// A client that dispatches through its handler, as views and controls do. Outside the anonymous
// namespace so that its type name in error messages is predictable.
class DisablerTestOwner : public LNotificationClient
{
public:
    // The handler is given the owner pointer at construction and is held by reference count, so it
    // lives as long as the owner holds it.
    DisablerTestOwner() : handler(new LNotificationHandler<DisablerTestOwner>(this)) {}

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        // Every notification the owner receives goes to Dispatch, which picks the method bound to
        // this sender and identifier; this is how Distribute in the tests reaches OnClick and
        // OnMove.
        return handler->Dispatch(sender, notification);
    }

    HRESULT OnClick(LNotificationDistributor*, LNotification*)
    {
        ++clicks;
        return S_OK;
    }
    HRESULT OnMove(LNotificationDistributor*, LNotification*)
    {
        ++moves;
        // S_FALSE rather than S_OK lets the tests tell a bound method's result apart from the S_OK
        // that Dispatch answers when nothing is bound.
        return S_FALSE;
    }

    RCPtr<LNotificationHandler<DisablerTestOwner>> handler;
    int clicks = 0;
    int moves = 0;
};

namespace
{

constexpr const wchar_t* Click = L"NID_LEFT_CLICK";
constexpr const wchar_t* Move = L"NID_MOUSE_MOVE";

class LNotificationHandlerTest : public ::testing::Test
{
protected:
    // Calls Dispatch directly rather than through a distributor, so a source and identifier pair
    // that was never registered can still be tried and its raw result returned.
    HRESULT Send(LNotificationDistributor* source, const wchar_t* identifier)
    {
        return owner->handler->Dispatch(source, LNotification::Create(identifier).Get());
    }

    RCPtr<DisablerTestOwner> owner{MakeRC<DisablerTestOwner>()};
    RCPtr<LNotificationDistributor> first{MakeRC<LNotificationDistributor>()};
    RCPtr<LNotificationDistributor> second{MakeRC<LNotificationDistributor>()};
};

TEST(ReceivableTest, OrdersBySourceThenIdentifier)
{
    // These addresses are only compared, never dereferenced, so arbitrary values serve as two
    // distinct sources.
    const auto* low = reinterpret_cast<const LNotificationDistributor*>(0x1000);
    const auto* high = reinterpret_cast<const LNotificationDistributor*>(0x2000);
    const NotificationId a = InternNotificationId(L"NID_A_ORDER"), b = InternNotificationId(L"NID_B_ORDER");
    // The order of interned identifiers is not fixed in advance, so the smaller and larger one are
    // picked at run time.
    const NotificationId smaller = a < b ? a : b, larger = a < b ? b : a;
    // The lower source wins even with the larger identifier, which shows the source is compared
    // first.
    EXPECT_TRUE(Receivable(low, larger) < Receivable(high, smaller));
    EXPECT_TRUE(Receivable(low, smaller) < Receivable(low, larger));
    // A pair is not less than itself, as a strict ordering requires.
    EXPECT_FALSE(Receivable(low, smaller) < Receivable(low, smaller));
}

TEST_F(LNotificationHandlerTest, DispatchCallsTheMethodBoundToSourceAndIdentifier)
{
    ASSERT_EQ(owner->handler->Register(&DisablerTestOwner::OnClick, first.Get(), Click), S_OK);
    ASSERT_EQ(owner->handler->Register(&DisablerTestOwner::OnMove, second.Get(), Move), S_OK);

    // Registering through the handler is enough for Distribute on the source to reach the owner's
    // Receive and from there the bound method.
    first->Distribute(LNotification::Create(Click).Get());
    second->Distribute(LNotification::Create(Move).Get());
    EXPECT_EQ(owner->clicks, 1);
    EXPECT_EQ(owner->moves, 1);

    // The method's result comes back; nothing bound answers S_OK.
    EXPECT_EQ(Send(second.Get(), Move), S_FALSE);
    // Click is bound only for the first source, so from the second it finds nothing, answers S_OK
    // and leaves the click count at one.
    EXPECT_EQ(Send(second.Get(), Click), S_OK);
    EXPECT_EQ(Send(first.Get(), Move), S_OK);
    EXPECT_EQ(owner->clicks, 1);
}

TEST_F(LNotificationHandlerTest, RegisterFailures)
{
    EXPECT_EQ(owner->handler->Register(&DisablerTestOwner::OnClick, nullptr, Click), E_INVALIDARG);
    // An empty text has no interned identifier, so registration fails with E_FAIL, while a null
    // source gives E_INVALIDARG.
    EXPECT_EQ(owner->handler->Register(&DisablerTestOwner::OnClick, first.Get(), L""), E_FAIL);
    LNotificationHandler<DisablerTestOwner>::Method method = nullptr;
    std::uint32_t flags = 0;
    EXPECT_EQ(owner->handler->FetchBinding(first.Get(), L"", method, flags), E_FAIL);
    // Nothing was registered in this test, so there is no binding to remove.
    EXPECT_FALSE(owner->handler->RemoveBinding(first.Get(), Click));
}

TEST_F(LNotificationHandlerTest, DisablerSuspendsOneBindingForItsScope)
{
    // Flags of 4 are given so the test can check, after the disabler ends, that the restored
    // binding kept them.
    owner->handler->Register(&DisablerTestOwner::OnClick, first.Get(), Click, 4);
    owner->handler->Register(&DisablerTestOwner::OnMove, first.Get(), Move);
    {
        // While the disabler lives, the click binding is removed, leaving the move binding as the
        // owner's only registration.
        const CAutoNotificationDisabler<DisablerTestOwner> disabler(owner->handler.Get(), first.Get(), Click);
        first->Distribute(LNotification::Create(Click).Get());
        first->Distribute(LNotification::Create(Move).Get());
        EXPECT_EQ(owner->clicks, 0);
        EXPECT_EQ(owner->moves, 1);
        EXPECT_EQ(owner->GetRegistrationCount(), 1);
    }
    // Once the scope ends the binding is back and the click arrives.
    first->Distribute(LNotification::Create(Click).Get());
    EXPECT_EQ(owner->clicks, 1);
    std::uint32_t flags = 0;
    // The flags are read from the distributor's side, showing the restore registered again with
    // the original flags.
    EXPECT_EQ(first->GetFlags(owner.Get(), Click, flags), S_OK);
    EXPECT_EQ(flags, 4u);
}

TEST_F(LNotificationHandlerTest, DisablerRestoresTheBindingWhileAnExceptionLeavesItsScope)
{
    owner->handler->Register(&DisablerTestOwner::OnClick, first.Get(), Click);
    // The disabler's destructor runs while the exception unwinds the block, so the binding must be
    // restored on that path too.
    EXPECT_THROW(
        {
            const CAutoNotificationDisabler<DisablerTestOwner> disabler(owner->handler.Get(), first.Get(),
                                                                        Click);
            throw std::runtime_error("leaving");
        },
        std::runtime_error);
    first->Distribute(LNotification::Create(Click).Get());
    EXPECT_EQ(owner->clicks, 1);
}

TEST_F(LNotificationHandlerTest, DisablerWithoutBindingThrowsTheFailedResultError)
{
    try
    {
        // No binding exists for this pair, so the constructor throws rather than yield a disabler
        // with nothing to restore.
        const CAutoNotificationDisabler<DisablerTestOwner> disabler(owner->handler.Get(), first.Get(), Click);
        FAIL() << "no exception";
    }
    catch (const ExceptionBase& error)
    {
        // The whole message is compared, so it changes with the template's name, the owner's name
        // or where the failure is raised.
        EXPECT_STREQ(
            error.GetMessage(),
            "Failed Result : ORVORESULT = 80004005 : "
            "Orvo::CAutoNotificationDisabler<class Orvo::DisablerTestOwner>::CAutoNotificationDisabler : "
            "Notification\\NotificationHandler : Line 249");
    }
}

} // namespace
} // namespace Orvo
