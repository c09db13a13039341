/*
 * Keeps one Xvfb session per test suite in a static pointer and fails each test up front with the
 * session's error when it did not start.
 */
#include "tests/support/XvfbTest.h"

namespace Orvo::Test
{

std::unique_ptr<XvfbSession> XvfbTest::s_session;

void XvfbTest::SetUpTestSuite()
{
    s_session = std::make_unique<XvfbSession>();
}

void XvfbTest::TearDownTestSuite()
{
    s_session.reset();
}

void XvfbTest::SetUp()
{
    ASSERT_TRUE(s_session && s_session->IsRunning()) << (s_session ? s_session->GetError() : "no session");
}

} // namespace Orvo::Test
