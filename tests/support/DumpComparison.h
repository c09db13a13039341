#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Orvo::Test
{

// Compares a text dump (a control tree's names and rectangles, one line each) with its expected
// file, which lives beside the test that owns it. On a mismatch the message shows the first line
// that differs and the actual text is saved in the build tree's dump-diffs folder under the
// expected file's name; with ORVO_UPDATE_DUMPS=1 in the environment the expected file is
// rewritten instead (tests/support/regenerate-dumps.sh), for review before committing.
::testing::AssertionResult MatchesExpectedDump(const std::string& actual,
                                               const std::filesystem::path& expectedFile);

// Where MatchesExpectedDump saves the actual text of a mismatch.
std::filesystem::path ActualDumpPath(const std::filesystem::path& expectedFile);

} // namespace Orvo::Test
