#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Orvo::Test
{

// The message of the exception of type E (or derived) that the action throws, or "nothing thrown",
// so that a test compares a whole framework message in one EXPECT_EQ. An exception of another
// type passes through and fails the test on its own.
template <class E = std::exception> std::string ThrownMessage(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const E& error)
    {
        return error.what();
    }
    return "nothing thrown";
}

} // namespace Orvo::Test
