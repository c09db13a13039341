/*
 * Tests the skin checker. Each table case writes a skin folder into a temporary directory and runs
 * SkinChecker on it with two registered control classes. It then looks for a diagnostic with the
 * expected line and text, and checks the exit status with and without strict mode. Further tests
 * run the checker on the application's own resource folder and on a generated skin with thousands
 * of undefined references, where suggestions must stay within their budget. A last test runs the
 * skincheck executable and checks the exit status for a range of command lines.
 */
#include "tools/skincheck/SkinChecker.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace Orvo;

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode writes each '\n' unchanged, so the line numbers in diagnostics match the text as
    // the test built it.
    std::ofstream(path, std::ios::binary) << text;
}

// A skin folder made of the given documents; the skin's text starts on line 2, after the root.
class SkinFolder
{
public:
    SkinFolder(const std::string& skin, const std::string& strings)
    {
        WriteFile(GetPath() + "/Skins.xml", "<Skin_Definitions>\n" + skin + "\n</Skin_Definitions>\n");
        WriteFile(GetPath() + "/StringTables.xml", "<Strings>\n" + strings + "\n</Strings>\n");
        WriteFile(GetPath() + "/FrameworkStrings.xml", "<Strings/>\n");
    }

    const std::string& GetPath() const { return m_folder.GetPath(); }

private:
    Orvo::Test::TemporaryFolder m_folder;
};

// Puts each diagnostic's ToString on its own line, for scoped traces and failure messages.
std::string Listing(const std::vector<SkinDiagnostic>& diagnostics)
{
    std::string text;
    for (const SkinDiagnostic& diagnostic : diagnostics)
        text += diagnostic.ToString() + "\n";
    return text;
}

// The four definitions below each fit on one line and form a valid chain: colorizer C, part P
// using C, look L using P, and look list LL with two slots holding L at index 0.
constexpr const char* Colorizer = "<Colorizer Name=\"C\" ColorType=\"SolidFill\" Color=\"FFFFFFFF\"/>\n";
constexpr const char* Part =
    "<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"C\"/>\n";
constexpr const char* Look =
    "<Looks><Look Name=\"L\"><ClientPart Name=\"P\" OffsetLeft=\"0\" OffsetTop=\"0\" OffsetRight=\"0\" "
    "OffsetBottom=\"0\"/></Look></Looks>\n";
constexpr const char* LookList =
    "<LookList Name=\"LL\" NumLooks=\"2\"><Look Name=\"L\" Index=\"0\"/></LookList>\n";

// One mistake per row, in a skin that is otherwise sound: where it is reported, what is said and
// how the check ends without and with --strict.
TEST(SkinCheckerTest, EachKindOfMistakeIsReportedAtItsLine)
{
    const std::string definitions = std::string(Colorizer) + Part + Look + LookList; // lines 2 to 5
    const auto skin = [](const std::string& controls)
    { return "<Skin Name=\"S\">\n" + controls + "\n</Skin>"; };
    const std::string button = "<SubControl Class=\"Framework.Button\" Name=\"b\"";
    const struct
    {
        std::string skin;
        std::string strings;
        std::int64_t line;
        std::string message;
        // Exit status without --strict; strictStatus is the status with it. In these rows most
        // warnings give 0 and turn into 1 under --strict, and errors give 1 either way.
        int status;
        int strictStatus;
    } cases[] = {
        {definitions + skin(button + "/>"), "", 0, "", 0, 0},
        {"<Prat Name=\"X\"/>\n" + skin(""), "", 2,
         "warning: unknown element 'Prat' is ignored; did you mean 'Part'?", 0, 1},
        {std::string(Colorizer) +
             "<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColourizerName=\"C\"/>" +
             skin(""),
         "", 3,
         "warning: unknown attribute 'ColourizerName' of 'Part' is ignored; did you mean 'ColorizerName'?", 1,
         1},
        {"<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ColorizerName=\"C\"/>" + skin(""), "",
         2, "error: no colorizer 'C' is defined before this line", 1, 1},
        {std::string(Colorizer) +
             "<Looks><Look Name=\"L\"><ClientPart Name=\"Q\" OffsetLeft=\"0\" OffsetTop=\"0\" "
             "OffsetRight=\"0\" OffsetBottom=\"0\"/></Look></Looks>" +
             skin(""),
         "", 3, "error: no part 'Q' is defined before this line", 1, 1},
        {definitions + "<LookList Name=\"Other\" NumLooks=\"1\"><Look Name=\"Lx\" Index=\"0\"/></LookList>" +
             skin(""),
         "", 6, "error: no look 'Lx' is defined before this line; did you mean 'L'?", 1, 1},
        {definitions + skin(button + "><Skin Name=\"b\" LookList=\"LK\"/></SubControl>"), "", 7,
         "error: no look list 'LK' is defined before this line; did you mean 'LL'?", 1, 1},
        {definitions + "<LookList Name=\"Three\" NumLooks=\"1\"><Look Name=\"L\" Index=\"1\"/></LookList>" +
             skin(""),
         "", 6, "error: Index 1 lies outside look list 'Three' (slots 0 to 0)", 1, 1},
        {"<Colorizer Name=\"C\" ColorType=\"SolidFill\" Color=\"#GGB4B4\"/>" + skin(""), "", 2,
         "error: Color='#GGB4B4' is not a colour (AARRGGBB, RRGGBB or AA in hexadecimal): read as 00000000",
         1, 1},
        {skin(button + " XPositionAbs=\"12px\"/>"), "", 3,
         "error: XPositionAbs='12px' is not a decimal integer: read as 12", 1, 1},
        {skin(button + " IsVisible=\"true\"/>"), "", 3,
         "error: IsVisible='true' is neither 'True' nor 'False'", 1, 1},
        {skin(button + " FontSize=\"9pt\"/>"), "", 3,
         "error: FontSize='9pt' is not a decimal number: read as 9", 1, 1},
        {std::string(Colorizer) +
             "<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tiles\" ColorizerName=\"C\"/>" +
             skin(""),
         "", 3,
         "warning: ResizeType='Tiles' is none of Stretch, Tile, Center: read as Stretch; did you mean "
         "'Tile'?",
         0, 1},
        {"<Part Name=\"P\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" ImageFile=\"missing.png\" "
         "ImageLocX=\"0\" "
         "ImageLocY=\"0\"/>" +
             skin(""),
         "", 2, "error: image 'missing.png' cannot be opened", 1, 1},
        {"<Part Name=\"P\" Width=\"4\" Height=\"4\"/>" + skin(""), "", 2,
         "error: 'Part' without ResizeType has no effect", 1, 1},
        {skin("<SubControl Class=\"Framework.Buton\" Name=\"b\"/>"), "", 3,
         "error: control class 'Framework.Buton' is not registered; did you mean 'Framework.Button'?", 1, 1},
        {std::string(Colorizer) + Colorizer + skin(""), "", 3,
         "warning: colorizer 'C' is defined again; the first definition (line 2) is the one used", 0, 1},
        {skin(button + "/>\n" + button + "/>"), "", 4,
         "warning: control 'b' has a sibling of the same name (line 3); a lookup by name finds only one", 0,
         1},
        {skin(button +
              " XPositionToControl=\"labl\"/>\n<SubControl Class=\"Framework.Label\" Name=\"label\"/>"),
         "", 3, "error: XPositionToControl names 'labl', which is no sibling of 'b'; did you mean 'label'?",
         1, 1},
        {skin(button + "/>"), "<StringTable ID=\"Tavik|c\"/>", 2,
         "warning: string table 'Tavik|c' belongs to no control of the skin; did you mean 'Tavik|b'?", 0, 1},
        {skin(button + ">"), "", 4, "error: mismatched tag", 1, 1},
        {"<LookList Name=\"Huge\" NumLooks=\"5000\"/>" + skin(""), "", 2,
         "error: Runtime Error : Skin Budget Exceeded : a LookList of more than 4096 slots", 1, 1},
        {definitions, "", 0, "error: the document defines no top-level Skin", 1, 1},
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh folder, so no case reads another case's files.
        const SkinFolder folder(c.skin, c.strings);
        SkinChecker::Options options;
        options.source = folder.GetPath();
        // Only these two classes count as registered, so 'Framework.Buton' is reported and
        // 'Framework.Button' is suggested.
        options.controlClasses = {"Framework.Button", "Framework.Label"};
        SkinChecker checker(options);
        checker.Run();
        const auto& diagnostics = checker.GetDiagnostics();
        const std::string listing = Listing(diagnostics);
        // On any failure in this iteration, the trace shows the skin text together with the full
        // diagnostic listing.
        SCOPED_TRACE(c.skin + "\n" + listing);
        // An empty message means the skin has to produce no diagnostic at all.
        if (c.message.empty())
            EXPECT_TRUE(diagnostics.empty());
        else
            EXPECT_TRUE(std::any_of(diagnostics.begin(), diagnostics.end(),
                                    [&c](const SkinDiagnostic& diagnostic) {
                                        // One matching diagnostic is enough. Its line must be
                                        // equal, while its text only has to contain the expected
                                        // message, so other diagnostics may accompany it.
                                        return diagnostic.line == c.line &&
                                               diagnostic.ToString().find(c.message) != std::string::npos;
                                    }))
                << "expected at line " << c.line << ": " << c.message;
        EXPECT_EQ(checker.GetExitStatus(false), c.status);
        EXPECT_EQ(checker.GetExitStatus(true), c.strictStatus);
    }
}

// The application's source folder has StringTables.xml.in in place of StringTables.xml, and its
// picture is drawn by the build.
TEST(SkinCheckerTest, TheApplicationSourceFolderIsUnderstood)
{
    SkinChecker::Options options;
    // String literal concatenation builds the path at compile time from the ORVO_TEST_DATA_DIR
    // macro.
    options.source = ORVO_TEST_DATA_DIR "/../resources";
    SkinChecker checker(options);
    checker.Run();
    const auto& diagnostics = checker.GetDiagnostics();
    const std::string listing = Listing(diagnostics);
    // A strict status of 0 while the listing holds notes shows that notes do not affect the
    // status.
    EXPECT_EQ(checker.GetExitStatus(true), 0) << listing;
    EXPECT_NE(
        listing.find("resources/StringTables.xml.in:0: note: StringTables.xml is generated from this file by "
                     "the build"),
        std::string::npos)
        << listing;
    EXPECT_NE(listing.find("note: 'Tavik.png' is drawn by the build"), std::string::npos) << listing;
    EXPECT_NE(listing.find("note: 'TavikDetailed.png' is drawn by the build"), std::string::npos) << listing;
    EXPECT_EQ(checker.GetFactory().GetSkinCount(), 2);
}

// Thousands of definitions and as many references to names never defined, of every kind that
// suggests a name: each finding is reported, but the search for suggestions stays within its
// budget instead of comparing every reference with every definition.
TEST(SkinCheckerTest, AHostileSkinIsCheckedInBoundedWork)
{
    // If the check runs longer than two minutes, the process aborts with a message naming this
    // step instead of hanging the suite.
    const Orvo::Test::Watchdog watchdog(std::chrono::minutes(2), "hostile skin check");
    constexpr int Count = 8000;
    // Builds a letter plus a six-digit zero-padded number, so numbered('c', 42) gives "c000042".
    // Each kind of reference uses its own prefix, so no reference can name something that was
    // defined.
    const auto numbered = [](char prefix, int i)
    {
        std::string name = std::to_string(i);
        return prefix + std::string(6 - name.size(), '0') + name;
    };
    std::string skin;
    std::string strings;
    for (int i = 0; i < Count; ++i)
        skin += "<Colorizer Name=\"" + numbered('c', i) + "\" ColorType=\"SolidFill\" Color=\"FFFFFFFF\"/>\n";
    // Every part names a colorizer with the prefix 'd', but all colorizers are named with 'c'.
    for (int i = 0; i < Count; ++i)
        skin += "<Part Name=\"" + numbered('p', i) +
                "\" Width=\"4\" Height=\"4\" ResizeType=\"Tile\" "
                "ColorizerName=\"" +
                numbered('d', i) + "\"/>\n";
    skin += "<Skin Name=\"S\">\n";
    // Every control has a class with the prefix 'k' while the registered classes use 'K', and its
    // two position references name controls that do not exist.
    for (int i = 0; i < Count; ++i)
        skin += "<SubControl Class=\"" + numbered('k', i) + "\" Name=\"" + numbered('b', i) +
                "\" XPositionToControl=\"" + numbered('x', i) + "\" XMinSizeToControl=\"" + numbered('y', i) +
                "\"/>\n";
    skin += "</Skin>";
    // Each string table is keyed to a 'z' name, but no control has such a name.
    for (int i = 0; i < Count; ++i)
        strings += "<StringTable ID=\"Tavik|" + numbered('z', i) + "\"/>\n";
    const SkinFolder folder(skin, strings);
    SkinChecker::Options options;
    options.source = folder.GetPath();
    // The 8000 registered 'K' names give the class-name search a full index to compare against,
    // yet none of them matches.
    for (int i = 0; i < Count; ++i)
        options.controlClasses.insert(numbered('K', i));
    SkinChecker checker(options);
    checker.Run();

    const auto& diagnostics = checker.GetDiagnostics();
    const auto counted = [&diagnostics](const std::string& text)
    {
        return std::count_if(diagnostics.begin(), diagnostics.end(),
                             [&text](const SkinDiagnostic& diagnostic)
                             { return diagnostic.message.find(text) != std::string::npos; });
    };
    // Each of the five kinds of finding has to be reported once per generated item, even after
    // suggestions are no longer offered.
    EXPECT_EQ(counted("is defined before this line"), Count);
    EXPECT_EQ(counted("is not registered"), Count);
    EXPECT_EQ(counted("which is no sibling"), Count);
    EXPECT_EQ(counted("which is no control of this skin"), Count);
    EXPECT_EQ(counted("belongs to no control of the skin"), Count);
    // Without the bounds, every finding would compare its name with all the names of its kind.
    EXPECT_LE(checker.GetEditDistanceCount(), SkinSuggestionBudget::MaxComparisons);
    // At least one suggestion is still made, so the budget limits suggestions rather than turning
    // them off.
    EXPECT_GT(counted("did you mean"), 0);
    // Each kind of finding stops suggesting after MaxSuggestedFindings, and five kinds are
    // checked, which gives the factor 5.
    EXPECT_LE(counted("did you mean"), 5 * static_cast<long>(SkinNameIndex::MaxSuggestedFindings));
}

TEST(SkinCheckerTest, TheCommandLineEndsWithItsStatus)
{
    // The bare Prat element only draws a warning, so this folder gives 0 normally and 1 under
    // --strict.
    const SkinFolder warning("<Prat/><Skin Name=\"S\"/>", "");
    const struct
    {
        std::vector<std::string> arguments;
        // The expected exit code of the process. UsageStatus covers the malformed command lines:
        // an unreadable or missing locale, an unknown option, or two folders.
        int status;
    } cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--locale", "banana"}, SkinChecker::UsageStatus},
        {{"--locale", "0x10000"}, SkinChecker::UsageStatus},
        {{"--locale"}, SkinChecker::UsageStatus},
        {{"--frobnicate"}, SkinChecker::UsageStatus},
        {{warning.GetPath(), warning.GetPath()}, SkinChecker::UsageStatus},
        {{"--locale", "1033", warning.GetPath()}, 0},
        {{"--strict", warning.GetPath()}, 1},
        {{warning.GetPath() + "/nowhere"}, 1},
        {{"--layout"}, 0},
        {{"--layout", warning.GetPath()}, 1}, // no "mainControl" to lay out
    };
    for (const auto& c : cases)
    {
        // The first argument is the skincheck binary in the build's output folder; each case's
        // arguments follow it.
        std::vector<std::string> arguments{ORVO_BIN_DIR "/skincheck"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Orvo::Test::ChildProcess process(arguments);
        ASSERT_TRUE(process.IsStarted());
        // Each run may take at most 60 seconds, and the failure message names the case's first
        // argument to tell the cases apart.
        EXPECT_EQ(process.WaitForExit(std::chrono::seconds(60)), c.status) << c.arguments[0];
    }
}

} // namespace
