/*
 * Checks a text dump against an expected file for GoogleTest, or rewrites that file when
 * ORVO_UPDATE_DUMPS is exactly 1. A match deletes any actual file left behind by an earlier
 * failure. A mismatch reports the first differing line, showing both texts of that line. It also
 * saves the actual dump under the dump-diff folder, at a path that mirrors the expected file's
 * place under the tests source tree.
 */
#include "tests/support/DumpComparison.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace Orvo::Test
{
namespace
{

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::error_code ignored;
    // The parent folder is created first; a failure here is ignored because the open then fails
    // and the flush reports it as false.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

bool UpdateRequested()
{
    const char* update = std::getenv("ORVO_UPDATE_DUMPS");
    // Only the exact value 1 asks for an update; an empty value, 0 or anything else compares as
    // usual.
    return update != nullptr && std::string_view(update) == "1";
}

// One line of a text, without its newline; empty past the end.
std::string_view LineAt(std::string_view text, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i)
    {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return {};
        // Skips past one line and its newline; a text with fewer lines than index yields an empty
        // view.
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find('\n'));
}

std::size_t FirstDifferentLine(std::string_view expected, std::string_view actual)
{
    const std::size_t mismatch = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin());
    return static_cast<std::size_t>(std::count(expected.begin(), expected.begin() + mismatch, '\n'));
}

} // namespace

std::filesystem::path ActualDumpPath(const std::filesystem::path& expectedFile)
{
    const std::filesystem::path testsRoot = ORVO_TESTS_SOURCE_DIR;
    std::filesystem::path relative = expectedFile.lexically_normal().lexically_relative(testsRoot);
    // A file outside the tests tree, whose relative path starts with "..", or on another root
    // keeps only its file name.
    if (relative.empty() || *relative.begin() == "..")
        relative = expectedFile.filename();
    // For ORVO_TESTS_SOURCE_DIR/layout/x.txt this gives layout/x.txt.actual under the dump-diff
    // folder.
    relative += ".actual";
    return std::filesystem::path(ORVO_DUMP_DIFF_DIR) / relative;
}

::testing::AssertionResult MatchesExpectedDump(const std::string& actual,
                                               const std::filesystem::path& expectedFile)
{
    if (UpdateRequested())
    {
        if (!WriteFile(expectedFile, actual))
            return ::testing::AssertionFailure() << "cannot rewrite " << expectedFile;
        return ::testing::AssertionSuccess() << "rewrote " << expectedFile;
    }

    const std::filesystem::path actualFile = ActualDumpPath(expectedFile);
    const std::optional<std::string> expected = ReadFile(expectedFile);
    if (expected && *expected == actual)
    {
        std::error_code ignored;
        // Removing it on success keeps the folder limited to current failures; a file that is
        // already absent is not an error.
        std::filesystem::remove(actualFile, ignored);
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (!expected)
        failure << "no expected dump " << expectedFile;
    else
    {
        const std::size_t line = FirstDifferentLine(*expected, actual);
        failure << "dump differs from " << expectedFile << " at line " << line + 1
                << "\n  expected: " << LineAt(*expected, line) << "\n  actual:   " << LineAt(actual, line);
    }
    // The actual text is saved even when no expected file exists, so a new test's first run leaves
    // text to review and copy.
    if (WriteFile(actualFile, actual))
        failure << "\nactual dump saved as " << actualFile;
    return failure;
}

} // namespace Orvo::Test
