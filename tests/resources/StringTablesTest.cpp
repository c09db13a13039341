/*
 * Checks the application and framework string documents embedded in the program, read through the
 * XML tree helper. ReadTables flattens a document into table, string identifier, locale and texts,
 * and the tests check that layout. English fetches the single English text or a marker naming what
 * is missing. Conversions pulls out printf conversions so each translation can be checked against
 * its English text. FrameworkEnglish is shared by two tests: one compares the English texts, and
 * the other uses it as the list of identifiers and as the reference for conversions.
 */
#include "tests/resources/XmlTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using Orvo::Test::FindAll;
using Orvo::Test::ParseEmbeddedXml;
using Orvo::Test::XmlElement;

// Same value as the first of NineLocales; English looks texts up under this key.
constexpr int EnglishLanguage = 0x0009;
// The locales of both documents: English, Spanish, German, Japanese, French, Italian, Korean,
// Chinese traditional and simplified.
const std::vector<int> NineLocales{0x0009, 0x000A, 0x0007, 0x0011, 0x000C, 0x0010, 0x0012, 0x7C04, 0x0004};

// LCID is read like every int-or-hex value of the documents: "0x" and at most four hex digits.
int ParseLcid(const std::string& text)
{
    // Only a leading "0x" selects hex; "0x7C04" becomes "7C04", which is 31748. An absent LCID
    // attribute gives "", and std::stoi throws on it, which fails the calling test.
    if (text.rfind("0x", 0) == 0)
        return std::stoi(text.substr(2, 4), nullptr, 16);
    // Without the prefix the text is read as decimal, so "9" and "0x0009" give the same key.
    return std::stoi(text);
}

// table -> string identifier -> locale -> the texts given for it (normally one).
using Tables = std::map<std::string, std::map<std::string, std::map<int, std::vector<std::string>>>>;

// Every String inside any StringTable is recorded, even one with no Locale children. Repeated
// locales are kept side by side rather than overwritten, so the size checks in the tests can catch
// them.
Tables ReadTables(const char* resourceName)
{
    const auto document = ParseEmbeddedXml(resourceName);
    // A parse error fails the test but does not stop it; with no root the tables come back empty
    // and every later lookup reports its own miss.
    EXPECT_EQ(document.error, "");
    Tables tables;
    if (!document.root)
        return tables;
    for (const XmlElement* table : FindAll(*document.root, "StringTable"))
        for (const XmlElement* string : FindAll(*table, "String"))
        {
            // operator[] creates the string's entry before any locale is read, so a String with no
            // Locale still appears, as an empty locale map.
            auto& locales = tables[table->Attribute("ID")][string->Attribute("ID")];
            for (const XmlElement* locale : FindAll(*string, "Locale"))
                locales[ParseLcid(locale->Attribute("LCID"))].push_back(locale->text);
        }
    return tables;
}

// Returns bracketed markers instead of throwing, so a failed EXPECT_EQ prints which table,
// identifier or English text was missing.
std::string English(const Tables& tables, const std::string& table, const std::string& id)
{
    const auto t = tables.find(table);
    if (t == tables.end())
        return "<no table " + table + ">";
    const auto s = t->second.find(id);
    if (s == t->second.end())
        return "<no string " + id + ">";
    const auto l = s->second.find(EnglishLanguage);
    // Both a missing English text and two English texts for one identifier count as failure.
    if (l == s->second.end() || l->second.size() != 1)
        return "<no single English text for " + id + ">";
    return l->second.front();
}

// The printf conversions of a text, in order, so translations can be checked against English.
std::vector<std::string> Conversions(const std::string& text)
{
    // Only the character right after each '%' is kept, so "%ld" is recorded as "%l".
    std::vector<std::string> found;
    // The search resumes two characters on, so "%%" yields one pair, "%%". A '%' in the last
    // position stops the loop and is not recorded.
    for (std::size_t i = text.find('%'); i != std::string::npos && i + 1 < text.size();
         i = text.find('%', i + 2))
        found.push_back(text.substr(i, 2));
    return found;
}

// One expected English text: the table ID, the string ID and the text that the lookup must return.
struct Entry
{
    const char* table;
    const char* id;
    const char* text;
};

// The application document must hold exactly one Application element, with this Name.
TEST(ApplicationStrings, DeclaresTheApplication)
{
    // The raw tree is read here, not ReadTables, because Application elements are not part of the
    // string tables.
    const auto document = ParseEmbeddedXml("APP_STRINGS");
    ASSERT_NE(document.root, nullptr);
    const auto applications = FindAll(*document.root, "Application");
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications.front()->Attribute("Name"), "Tavik");
}

TEST(ApplicationStrings, EveryLookedUpTextExistsInEnglish)
{
    const Tables tables = ReadTables("APP_STRINGS");
    // Table IDs have the form "owner|control"; an empty owner marks the application-wide table.
    const Entry entries[] = {
        {"|Tavik", "ATTACHED_STATE_ATTACHED", "Hardware Connected"},
        {"|Tavik", "ATTACHED_STATE_NOT_ATTACHED", "Hardware Not Connected"},
        {"|Tavik", "CLOCK_SOURCE_INTERNAL", "Internal"},
        {"|Tavik", "CLOCK_SOURCE_SPDIF", "S/PDIF Coax"},
        {"|Tavik", "CLOCK_SOURCE_SPDIF_OPTICAL", "S/PDIF Optical"},
        {"|Tavik", "CLOCK_SOURCE_ADAT", "ADAT"},
        {"|Tavik", "CLOCK_SOURCE_WORDCLOCK", "Word Clock"},
        {"|Tavik", "CLOCK_SOURCE_AES", "AES"},
        {"|Tavik", "STREAMING_STATUS_STREAMING", "Streaming"},
        {"|Tavik", "STREAMING_STATUS_NOT_STREAMING", "Not Streaming"},
        {"|Tavik", "HARDWARE_CONFIG_ERROR_TITLE", "Error"},
        {"|Tavik", "HARDWARE_CONFIG_ERROR_MESSAGE",
         "This control panel must exit because the Driver Interface process was not found. If this error "
         "persists, you may need to reinstall the driver package."},
        {"|Tavik", "URL_SUPPORT", ORVO_SUPPORT_URL},
        {"|Tavik", "PANEL_ERROR_CAPTION", "Tavik Control Panel Error"},
        {"|Tavik", "SUPPORT_PAGE_NOT_OPENED_MESSAGE",
         "No program could open the support page. Open this address in a web browser:"},
        {"|Tavik", "SAMPLE_RATE_NOT_SUPPORTED_MESSAGE_SEGMENT_1", "The Sample Rate"},
        {"|Tavik", "SAMPLE_RATE_NOT_SUPPORTED_MESSAGE_SEGMENT_2",
         "is not supported by this control panel, but the driver reports that it is available.  Please "
         "download and install the latest driver package for your device."},
        {"|Tavik", "LABEL", "CLOCK_SOURCE_WORDCLOCK"},
        {"Tavik|mainControl", "LABEL", "Orvo Tavik"},
        {"ControlPanel.View.Device|labelProductName", "LABEL", "Tavik"},
        {"ControlPanel.View.Device|labelStreamingStatus", "LABEL", "Not Streaming"},
        {"ControlPanel.View.Device|buttonSupport", "LABEL", ORVO_SUPPORT_SITE},
        {"ControlPanel.View.Device|labelAttachedState", "LABEL", "Hardware Not Connected"},
        {"ControlPanel.View.Device|labelVersion", "LABEL", "Version"},
        {"ControlPanel.View.Device|labelVersionNumber", "LABEL", "N/A"},
        {"ControlPanel.Panel.BufferSize|labelBufferSize", "LABEL", "Preferred Buffer Size"},
        {"ControlPanel.Panel.BufferSize|labelBufferSizePow2", "LABEL", "Preferred Buffer Size"},
        {"ControlPanel.Panel.BufferSize|labelValue", "LABEL", "4096"},
        {"ControlPanel.Panel.SampleRate|labelSampleRate", "LABEL", "Sample Rate"},
        {"Framework.PopupMenu|templateItem", "LABEL", "Context Menu"},
    };
    // The streamed table and identifier label whichever entry failed.
    for (const Entry& e : entries)
        EXPECT_EQ(English(tables, e.table, e.id), e.text) << e.table << " " << e.id;
}

// The loader keeps only the locale of the whole document that matches the user, so a text missing
// in one locale would be missing for every user of that language: each is given in all nine.
TEST(ApplicationStrings, EveryTextIsGivenInAllNineLocales)
{
    // Structured bindings walk every table and identifier of the document, not just those listed
    // in the test above.
    for (const auto& [table, strings] : ReadTables("APP_STRINGS"))
        for (const auto& [id, given] : strings)
        {
            // Labels every failure below with the table and identifier being checked.
            SCOPED_TRACE(table + " " + id);
            // The rate box's label has no text in any language.
            if (given.empty())
                continue;
            // With all nine present, an equal count also rules out any extra locale.
            EXPECT_EQ(given.size(), NineLocales.size());
            for (int lcid : NineLocales)
            {
                const auto texts = given.find(lcid);
                // ASSERT ends the whole test at the first missing locale or duplicated text.
                ASSERT_NE(texts, given.end()) << "locale " << lcid;
                ASSERT_EQ(texts->second.size(), 1u);
                EXPECT_FALSE(texts->second.front().empty()) << "locale " << lcid;
            }
        }
}

// Pins down the one string that the locale test skips, so that skip cannot hide others.
TEST(ApplicationStrings, SampleRateComboBoxLabelHasNoText)
{
    const Tables tables = ReadTables("APP_STRINGS");
    // at throws if the table is missing, which gtest reports as a failure.
    const auto& strings = tables.at("ControlPanel.Panel.SampleRate|comboBoxSampleRate");
    ASSERT_EQ(strings.count("LABEL"), 1u);
    // The identifier exists but has no locale at all.
    EXPECT_TRUE(strings.at("LABEL").empty());
}

// The support address must be a web URL, and the support button must have a label.
TEST(ApplicationStrings, SupportValuesAreConfigured)
{
    const Tables tables = ReadTables("APP_STRINGS");
    const std::string url = English(tables, "|Tavik", "URL_SUPPORT");
    EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) << url;
    // An '@' is taken as a sign that the address was never configured.
    EXPECT_EQ(url.find('@'), std::string::npos) << "unconfigured placeholder: " << url;
    EXPECT_FALSE(English(tables, "ControlPanel.View.Device|buttonSupport", "LABEL").empty());
}

// English framework texts; the order matters only for reading failures.
const Entry FrameworkEnglish[] = {
    {"Framework", "UNDO_IN_PROGRESS", "Undo in progress..."},
    {"Framework", "REDO_IN_PROGRESS", "Redo in progress..."},
    {"Framework", "EXCEPTION_ID",
     "The application has encountered Error ID %d.  Please contact Orvo Technical Support."},
    {"Framework", "EDIT_CUT", "Cut"},
    {"Framework", "EDIT_COPY", "Copy"},
    {"Framework", "EDIT_PASTE", "Paste"},
    {"Framework", "EDIT_DELETE", "Delete"},
    {"Framework", "STARTUP_ERROR", "The application encountered problems during startup and will now close."},
    {"Framework", "STARTUP_ERROR_CAPTION", "Error"},
    {"Framework", "ERRORPNG_OPEN", "[read_png_file] File %s could not be opened for reading"},
    {"Framework", "ERRORPNG_NOT_PNG", "[read_png_file] File %s is not recognized as a PNG file"},
    {"Framework", "ERRORPNG_READ_STRUCT", "[read_png_file] png_create_read_struct failed"},
    {"Framework", "ERRORPNG_INFO_STRUCT_READ", "[read_png_file] png_create_info_struct failed"},
    {"Framework", "ERRORPNG_INIT_IO", "[read_png_file] Error during init_io"},
    {"Framework", "ERRORPNG_READ_IMAGE", "[read_png_file] Error during read_image"},
    {"Framework", "ERRORPNG_OPEN_FOR_WRITING", "[write_png_file] File %s could not be opened for writing"},
    {"Framework", "ERRORPNG_WRITE_STRUCT", "[write_png_file] png_create_write_struct failed"},
    {"Framework", "ERRORPNG_INFO_STRUCT_WRITE", "[write_png_file] png_create_info_struct failed"},
    {"Framework", "ERRORPNG_WRITE_HEADER", "[write_png_file] Error during writing header"},
    {"Framework", "ERRORPNG_WRITE_BYTES", "[write_png_file] Error during writing bytes"},
    {"Framework", "ERRORPNG_END_OF_WRITE", "[write_png_file] Error during end of write"},
    {"Framework", "GL_ERROR_CAPTION", "OpenGL Error"},
    {"Framework", "GL_ERROR_MESSAGE_GET_PROC_ADDRESS",
     "wglGetProcAddress(\"wglGetExtensionsStringARB\") failed with error %d: %s."},
    {"Framework", "GL_ERROR_MESSAGE_MAKE_CONTEXT_CURRENT", "wglMakeCurrent failed with error %d: %s."},
    {"Framework", "GL_ERROR_MESSAGE_SET_PIXEL_FORMAT", "SetPixelFormat failed."},
    {"Framework", "GL_ERROR_MESSAGE_CREATE_CONTEXT", "wglCreateContext failed."},
    {"Framework", "GL_ERROR_MESSAGE_CHOOSE_PIXEL_FORMAT", "ChoosePixelFormat failed."},
    {"Framework", "GL_ERROR_UPDATE_DRIVER",
     "Updating your video card driver, with the latest driver from the manufacturer of your video card, may "
     "solve this issue."},
    {"Framework", "HOURS_SINGULAR", "Hour"},
    {"Framework", "HOURS_PLURAL", "Hours"},
    {"Framework", "MINUTES_SINGULAR", "Minute"},
    {"Framework", "MINUTES_PLURAL", "Minutes"},
    {"Framework", "SECONDS_SINGULAR", "Second"},
    {"Framework", "SECONDS_PLURAL", "Seconds"},
    {"Framework", "REMAINING", "Remaining"},
};

// The framework document holds a single table, named Framework, whose English texts match the
// list.
TEST(FrameworkStrings, EnglishTextsAreTheFrameworkTexts)
{
    const Tables tables = ReadTables("FRAMEWORK_STRINGS");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.begin()->first, "Framework");
    // Together with the lookups below, this count catches strings in the document that the list
    // leaves out.
    EXPECT_EQ(tables.at("Framework").size(), std::size(FrameworkEnglish));
    for (const Entry& e : FrameworkEnglish)
        EXPECT_EQ(English(tables, e.table, e.id), e.text) << e.id;
}

// Each listed string has exactly one non-empty text in each of the nine locales, with the same
// conversions as English.
TEST(FrameworkStrings, EveryTextIsTranslatedIntoAllNineLocales)
{
    // A reference, not a copy, of the shared locale list.
    const std::vector<int>& locales = NineLocales;
    const Tables tables = ReadTables("FRAMEWORK_STRINGS");
    for (const Entry& e : FrameworkEnglish)
    {
        // at throws for an identifier the document lacks.
        const auto& given = tables.at("Framework").at(e.id);
        EXPECT_EQ(given.size(), locales.size()) << e.id;
        for (int lcid : locales)
        {
            // Names the identifier and locale in any failure, since ASSERT ends the test at the
            // first miss.
            SCOPED_TRACE(std::string(e.id) + " in locale " + std::to_string(lcid));
            const auto texts = given.find(lcid);
            ASSERT_NE(texts, given.end());
            ASSERT_EQ(texts->second.size(), 1u);
            EXPECT_FALSE(texts->second.front().empty());
            // A translation that drops or reorders a conversion would crash the formatting call.
            EXPECT_EQ(Conversions(texts->second.front()), Conversions(e.text));
        }
    }
}

// The documents are re-encoded at build time; texts beyond ASCII must come back unchanged.
TEST(FrameworkStrings, TranslationsSurviveTheEncoding)
{
    // One locale, one identifier and the exact text expected for that pair.
    struct Case
    {
        int lcid;
        const char* id;
        const char* text;
    };
    // One sample per non-English locale, mostly in scripts beyond ASCII.
    const Case cases[] = {
        {0x0007, "EDIT_DELETE", "Löschen"},
        {0x000A, "EDIT_PASTE", "Pegar"},
        {0x000C, "EDIT_CUT", "Couper"},
        {0x0010, "STARTUP_ERROR_CAPTION", "Errore"},
        {0x0011, "EDIT_DELETE", "削除"},
        {0x0012, "STARTUP_ERROR_CAPTION", "오류"},
        {0x7C04, "STARTUP_ERROR_CAPTION", "錯誤"},
        {0x0004, "STARTUP_ERROR_CAPTION", "错误"},
    };
    // Read once, outside the loop, since every case uses the same table.
    const Tables tables = ReadTables("FRAMEWORK_STRINGS");
    // Comparing against a one-element vector also fails on a duplicated locale; at throws if the
    // identifier or locale is absent.
    for (const Case& c : cases)
        EXPECT_EQ(tables.at("Framework").at(c.id).at(c.lcid), std::vector<std::string>{c.text}) << c.id;
}

// The Application element belongs only to the application document.
TEST(FrameworkStrings, HasNoApplicationElement)
{
    const auto document = ParseEmbeddedXml("FRAMEWORK_STRINGS");
    ASSERT_NE(document.root, nullptr);
    EXPECT_TRUE(FindAll(*document.root, "Application").empty());
}

} // namespace
