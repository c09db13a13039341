#pragma once

#include "tests/support/XvfbSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace Orvo::Test
{

// Base fixture for window tests: one private Xvfb display per test suite. A suite whose display
// cannot start fails rather than silently skipping.
class XvfbTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    static std::unique_ptr<XvfbSession> s_session;
};

} // namespace Orvo::Test
