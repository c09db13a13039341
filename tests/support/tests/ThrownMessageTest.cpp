/*
 * Checks ThrownMessage. It returns the message of an exception of the requested type, derived
 * types included. It returns "nothing thrown" when the callable returns normally, and lets an
 * exception of another type propagate.
 */
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvo::Test
{
namespace
{

TEST(ThrownMessageTest, ReturnsTheMessageOrSaysNothingWasThrown)
{
    EXPECT_EQ(ThrownMessage([] { throw std::runtime_error("Runtime Error : a : b"); }),
              "Runtime Error : a : b");
    // invalid_argument derives from logic_error, so it is caught and its message is returned.
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { throw std::invalid_argument("derived"); }), "derived");
    EXPECT_EQ(ThrownMessage([] {}), "nothing thrown");
}

TEST(ThrownMessageTest, AnotherKindOfExceptionPassesThrough)
{
    EXPECT_THROW(ThrownMessage<std::logic_error>([] { throw std::runtime_error("not a logic error"); }),
                 std::runtime_error);
}

} // namespace
} // namespace Orvo::Test
