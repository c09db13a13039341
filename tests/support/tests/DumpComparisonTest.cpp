/*
 * Tests MatchesExpectedDump and ActualDumpPath with files in a temporary folder. A matching dump
 * leaves no .actual file, while a mismatch or a missing expected file fails with a message and
 * saves the actual text at ActualDumpPath. ORVO_UPDATE_DUMPS set to 1 makes a comparison rewrite
 * the expected file and pass.
 */
#include "tests/support/DumpComparison.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Orvo::Test
{
namespace
{

const std::string Tree = "mainControl 0,0 324x200\n  labelProductName 10,8 200x16\n";

class DumpComparisonTest : public ::testing::Test
{
protected:
    // Removes any .actual file from an earlier run, so the existence and content checks see only
    // this test's output.
    void SetUp() override { std::filesystem::remove(ActualDumpPath(m_expected)); }

    void WriteExpected(const std::string& text) const { std::ofstream(m_expected, std::ios::binary) << text; }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Unsets ORVO_UPDATE_DUMPS for each test so the surrounding environment cannot turn
    // comparisons into rewrites; the regeneration test sets it itself.
    ScopedEnvironment m_environment{{"ORVO_UPDATE_DUMPS", std::nullopt}};
    TemporaryFolder m_folder;
    // Declared after m_folder because members initialise in declaration order, so the folder
    // exists when this path is built.
    std::filesystem::path m_expected = std::filesystem::path(m_folder.Path()) / "panel.dump";
};

TEST_F(DumpComparisonTest, AnEqualDumpPassesAndLeavesNothingBehind)
{
    WriteExpected(Tree);
    EXPECT_TRUE(MatchesExpectedDump(Tree, m_expected));
    EXPECT_FALSE(std::filesystem::exists(ActualDumpPath(m_expected)));
}

TEST_F(DumpComparisonTest, AMismatchNamesTheFirstDifferentLineAndSavesTheActualText)
{
    const struct
    {
        const char* name;
        std::string actual;
        const char* message;
    } cases[] = {
        {"moved child", "mainControl 0,0 324x200\n  labelProductName 10,9 200x16\n",
         "at line 2\n  expected:   labelProductName 10,8 200x16\n  actual:     labelProductName 10,9 200x16"},
        {"missing child", "mainControl 0,0 324x200\n", "at line 2\n  expected:   labelProductName"},
        {"extra child", Tree + "  comboBoxSampleRate 10,40 120x20\n",
         "at line 3\n  expected: \n  actual:     comboBoxSampleRate"},
    };
    WriteExpected(Tree);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ::testing::AssertionResult result = MatchesExpectedDump(c.actual, m_expected);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
        // Each case overwrites the .actual file, so it holds exactly this case's text.
        EXPECT_EQ(Read(ActualDumpPath(m_expected)), c.actual);
        EXPECT_EQ(Read(m_expected), Tree) << "the expected file is never touched by a failure";
    }
}

TEST_F(DumpComparisonTest, AMissingExpectedFileFailsAndSavesTheActualText)
{
    const ::testing::AssertionResult result = MatchesExpectedDump(Tree, m_expected);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no expected dump"), std::string::npos);
    EXPECT_EQ(Read(ActualDumpPath(m_expected)), Tree);
}

TEST_F(DumpComparisonTest, RegeneratingRewritesTheExpectedFile)
{
    WriteExpected("stale\n");
    m_environment.Set("ORVO_UPDATE_DUMPS", "1");
    EXPECT_TRUE(MatchesExpectedDump(Tree, m_expected));
    EXPECT_EQ(Read(m_expected), Tree);
}

TEST(ActualDumpPathTest, MirrorsTheTestsTreeInTheBuildFolder)
{
    // A path under ORVO_TEST_DATA_DIR keeps its relative folders under dump-diffs, while one
    // outside it keeps only its file name.
    const std::filesystem::path inside =
        std::filesystem::path(ORVO_TEST_DATA_DIR) / "framework/controls/panel.dump";
    const std::string path = ActualDumpPath(inside).generic_string();
    EXPECT_TRUE(path.ends_with("dump-diffs/framework/controls/panel.dump.actual")) << path;
    EXPECT_TRUE(
        ActualDumpPath("/elsewhere/panel.dump").generic_string().ends_with("dump-diffs/panel.dump.actual"));
}

} // namespace
} // namespace Orvo::Test
