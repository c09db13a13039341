/*
 * Pins the exact message text of the framework's exceptions and the standard classes they derive
 * from. Each entry in MessageCases is thrown twice, once through the shared helper and once caught
 * as ExceptionBase by FrameworkMessageOf, and both messages must equal the expected text. The
 * message is the kind, an optional Null Pointer marker and an optional detail, followed by
 * function, file and "Line" with the site's number, all joined by " : ".
 */
#include "framework/utilities/Exception.h"

#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo
{
namespace
{

// One call site shared by most cases; its function, file and line end every message built from it.
const ThrowSite Site{"Orvo::LThing::Run", "utilities\\Thing", 42};

std::string FrameworkMessageOf(void (*thrower)())
{
    try
    {
        thrower();
    }
    catch (const ExceptionBase& error)
    {
        return error.GetMessage();
    }
    // Reached only when nothing was thrown, so a thrower that does not throw fails the comparison
    // with this text.
    return "nothing thrown";
}

struct MessageCase
{
    const char* name;
    void (*thrower)();
    const char* expected;
};

const MessageCase MessageCases[] = {
    {"kind only", [] { Throw<std::out_of_range>(Site); },
     "Out of Range : Orvo::LThing::Run : utilities\\Thing : Line 42"},
    {"detail", [] { Throw<std::logic_error>("not ready", Site); },
     "Logic Error : not ready : Orvo::LThing::Run : utilities\\Thing : Line 42"},
    {"empty detail keeps both separators", [] { ThrowNullPointer<std::runtime_error>("", Site); },
     "Runtime Error : Null Pointer :  : Orvo::LThing::Run : utilities\\Thing : Line 42"},
    {"null pointer with detail",
     []
     {
         ThrowNullPointer<std::runtime_error>(
             "LDeviceView couldn't find labelProductName",
             ThrowSite{"Orvo::LDeviceView::Initialize", "UI\\DeviceView", 43});
     },
     "Runtime Error : Null Pointer : LDeviceView couldn't find labelProductName : "
     "Orvo::LDeviceView::Initialize : "
     "UI\\DeviceView : Line 43"},
    {"domain", [] { Throw<std::domain_error>(Site); },
     "Domain Error : Orvo::LThing::Run : utilities\\Thing : Line 42"},
    {"invalid argument", [] { Throw<std::invalid_argument>("x", Site); },
     "Invalid Argument : x : Orvo::LThing::Run : utilities\\Thing : Line 42"},
    {"failed result",
     [] {
         // CheckResult writes the failing code as eight hex digits after "ORVORESULT = ", as the
         // expected text shows.
         CheckResult(E_FAIL, ThrowSite{"LRootModuleEngine::Initialize", "Engine\\RootModuleEngine", 38});
     },
     "Failed Result : ORVORESULT = 80004005 : LRootModuleEngine::Initialize : Engine\\RootModuleEngine : "
     "Line 38"},
    {"failed result, invalid argument", [] { CheckResult(E_INVALIDARG, Site); },
     "Failed Result : ORVORESULT = 80070057 : Orvo::LThing::Run : utilities\\Thing : Line 42"},
};

TEST(ExceptionTest, MessagesFollowTheFixedLayout)
{
    for (const MessageCase& c : MessageCases)
    {
        EXPECT_EQ(Orvo::Test::ThrownMessage(c.thrower), c.expected) << c.name;
        EXPECT_EQ(FrameworkMessageOf(c.thrower), c.expected) << c.name;
    }
}

TEST(ExceptionTest, ThrownClassesDeriveFromTheirStandardBase)
{
    EXPECT_THROW(Throw<std::out_of_range>(Site), std::out_of_range);
    EXPECT_THROW(Throw<std::logic_error>(Site), std::logic_error);
    EXPECT_THROW(Throw<std::runtime_error>(Site), Exception<std::runtime_error>);
    EXPECT_THROW(CheckResult(E_FAIL, Site), FailedResultException);
    EXPECT_THROW(throw ExceptionNoMsg<std::bad_alloc>(), std::bad_alloc);
}

TEST(ExceptionTest, SuccessCodesPassTheCheck)
{
    // Codes with the top bit clear pass, up to the largest positive value 0x7FFFFFFF.
    for (HRESULT code : {S_OK, S_FALSE, 0x7FFFFFFF})
        EXPECT_NO_THROW(CheckResult(code, Site)) << code;
}

TEST(ExceptionTest, NoMessageExceptionKeepsTheStandardText)
{
    try
    {
        throw ExceptionNoMsg<std::bad_alloc>();
    }
    catch (const ExceptionBase& error)
    {
        // With no message of its own, the exception reports the what() text of its standard base.
        EXPECT_STREQ(error.GetMessage(), std::bad_alloc().what());
    }
}

TEST(ExceptionTest, ResultCodesHaveTheirFixedValues)
{
    EXPECT_EQ(static_cast<std::uint32_t>(E_FAIL), 0x80004005u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_INVALIDARG), 0x80070057u);
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOTIMPL), 0x80004001u);
    EXPECT_TRUE(Failed(E_FAIL));
    EXPECT_TRUE(Succeeded(S_FALSE));
}

} // namespace
} // namespace Orvo
