/*
 * Loads the program's built-in skin and string documents through LControlFactory and checks what
 * the reader made of them, mostly by searching the text that DumpSkin prints for expected
 * excerpts. For each test the fixture registers the embedded resources, builds a factory for
 * locale 0x0409 with base "::", and dumps it once. Tests then load further factories, for other
 * locales or from the documents folder on disk, and compare them with that dump or with its
 * excerpts. Any parse failure the factory reports becomes a test failure, so a malformed document
 * fails every test.
 */
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/SkinDump.h"
#include "resources/EmbeddedResources.h"

#include "SkinTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Orvo;

using Orvo::Test::Narrow;

// What the reader makes of the documents built into the program, seen through the dump that the
// skin checker prints.
class ApplicationSkinTest : public ::testing::Test
{
protected:
    // Builds a factory named "Tavik" over the given base and locale, after registering the
    // embedded documents in the resource catalog. It returns the factory even when loading fails,
    // so the caller's checks still run and report what was read.
    static RCPtr<LControlFactory> Load(const StringW& base, std::int32_t locale)
    {
        ResourceCatalog::Register(EmbeddedResources());
        auto factory = MakeRC<LControlFactory>(L"Tavik");
        // EXPECT rather than ASSERT, so the parse failures below are still reported and a factory
        // is still returned to the caller.
        EXPECT_EQ(factory->LoadResources(base, locale), S_OK);
        // Each parse failure becomes its own non-fatal failure, written as location:line: message.
        for (const auto& failure : factory->GetParseFailures())
            ADD_FAILURE() << Narrow(failure.location) << ':' << failure.line << ": " << failure.message;
        return factory;
    }

    // Plain substring search: an excerpt may begin or end mid-line, and a multi-line excerpt also
    // proves that its lines are adjacent and in that order.
    static void ExpectInDump(const std::string& dump, const std::string& excerpt)
    {
        EXPECT_NE(dump.find(excerpt), std::string::npos) << "missing from the dump:\n" << excerpt;
    }

    // Member initializers run in declaration order for each test, so m_factory exists before
    // m_dump is built from it.
    RCPtr<LControlFactory> m_factory = Load(L"::", 0x0409);
    std::string m_dump = DumpSkin(*m_factory);
};

// A user's language gives the whole panel in it, the detailed skin's texts among the rest.
TEST_F(ApplicationSkinTest, AUsersLanguageGivesEveryPanelTextInIt)
{
    // One locale and the three texts its documents must give: two application strings and one
    // control caption.
    struct Case
    {
        std::int32_t locale;
        const wchar_t* attached;
        const wchar_t* warning;
        const wchar_t* clockSource;
    };
    const Case cases[] = {
        {0x0409, L"Hardware Connected", L"No external clock signal", L"Clock Source"},
        {0x0407, L"Hardware verbunden", L"Kein externes Taktsignal", L"Taktquelle"},
        {0x040C, L"Matériel connecté", L"Aucun signal d'horloge externe", L"Source d'horloge"},
        {0x0411, L"ハードウェア接続済み", L"外部クロック信号がありません", L"クロック ソース"},
        {0x0804, L"硬件已连接", L"无外部时钟信号", L"时钟源"},
    };
    for (const Case& c : cases)
    {
        // Tags any failure inside the loop with the locale being checked.
        SCOPED_TRACE(c.locale);
        // A separate factory for each locale, independent of the fixture's US English one.
        const RCPtr<LControlFactory> factory = Load(L"::", c.locale);
        const RCPtr<LStringTable> strings = factory->GetApplicationStringTable();
        ASSERT_TRUE(strings);
        StringW text;
        EXPECT_TRUE(strings->GetString(L"ATTACHED_STATE_ATTACHED", text));
        EXPECT_EQ(text, StringW(c.attached));
        EXPECT_TRUE(strings->GetString(L"CLOCK_WARNING_EXTERNAL_ABSENT", text));
        EXPECT_EQ(text, StringW(c.warning));
        // A control's caption table is keyed "class|control", the same form as the dump's
        // "Tavik|mainControl" table.
        const RCPtr<LStringTable> caption =
            factory->FindStringTable(L"ControlPanel.Panel.DriverStandardProperties|labelClockSource");
        ASSERT_TRUE(caption);
        EXPECT_TRUE(caption->GetString(L"LABEL", text));
        EXPECT_EQ(text, StringW(c.clockSource));
    }
}

TEST_F(ApplicationSkinTest, DefinitionsMatchTheSkinTables)
{
    // The totals of every kind of definition; the colorizer excerpt that follows has all six
    // colorizers, contiguous and in name order.
    ExpectInDump(m_dump, "counts colorizers=6 parts=32 looks=18 looklists=25 skins=2 stringtables=20\n");
    ExpectInDump(m_dump, "colorizer \"ActiveBorder\" solid color=FFB4B4B4\n"
                         "colorizer \"Blue\" solid color=FF0000FF\n"
                         "colorizer \"DefaultTextColor\" solid color=FF000000\n"
                         "colorizer \"LightGray\" solid color=FFD3D3D3\n"
                         "colorizer \"WarningText\" solid color=FFB42318\n"
                         "colorizer \"White\" solid color=FFFFFFFF\n");
    ExpectInDump(m_dump,
                 "part \"Button.Hyperlink\" size=10x10 resize=tile colorizer=\"ActiveBorder\" alpha=0.01\n");
    // The device view image is a 324x200 cut of Tavik.png at 188,312, the same size as
    // mainControl's fixed 324x200 layout.
    ExpectInDump(m_dump,
                 "part \"Tavik.DeviceView\" size=324x200 resize=tile image=\"::Tavik.png\"@188,312,324x200 "
                 "alpha=1\n");
    ExpectInDump(m_dump, "part \"Transparent\" size=64x64 resize=tile colorizer=\"ActiveBorder\" alpha=0\n");
    ExpectInDump(m_dump, "look \"ComboBox.Kelto.Closed\"\n"
                         "  client \"ComboBox.Kelto.Closed.c\" left=4 top=0 right=-13 bottom=0\n"
                         "  nonclient \"ComboBox.Kelto.Closed.l\" left=0 top=0\n"
                         "  nonclient \"ComboBox.Kelto.Closed.r\" top=0 right=0\n"
                         "  text left=0+7 right=1-16 top=0+0 bottom=1+0 align=0.5/0.5 "
                         "foreground=\"DefaultTextForeground\"\n");
    // A frame of four corner and four edge parts around the client part, whose insets (10, 10,
    // -10, -12) match the edge parts' offsets.
    ExpectInDump(m_dump, "look \"PopupMenu.Kelto\"\n"
                         "  client \"PopupMenu.Kelto.c\" left=10 top=10 right=-10 bottom=-12\n"
                         "  nonclient \"PopupMenu.Kelto.tl\" left=0 top=0\n"
                         "  nonclient \"PopupMenu.Kelto.tr\" top=0 right=0\n"
                         "  nonclient \"PopupMenu.Kelto.bl\" left=0 bottom=0\n"
                         "  nonclient \"PopupMenu.Kelto.br\" right=0 bottom=0\n"
                         "  nonclient \"PopupMenu.Kelto.l\" left=0 top=10 bottom=-12\n"
                         "  nonclient \"PopupMenu.Kelto.r\" top=10 right=0 bottom=-12\n"
                         "  nonclient \"PopupMenu.Kelto.t\" left=10 top=0 right=-10\n"
                         "  nonclient \"PopupMenu.Kelto.b\" left=10 right=-10 bottom=0\n");

    // One character per slot of the look list, '+' where the slot holds the look
    // "ListItem.Kelto.Hovered"; both lists have 14 slots, and the menu items reuse the list items'
    // hovered look.
    const std::map<std::string, std::string> hovering = {
        {"ListItem.Kelto", "-++-+---+--+--"},
        {"MenuItem.Kelto", "-+++++-++++++-"},
    };
    for (const auto& [name, expected] : hovering)
    {
        // at() throws if the dump's look list name is unknown, so a missing list ends the test
        // with an exception.
        const auto& list = *m_factory->GetLookLists().at(StringW(name.c_str()));
        std::string slots;
        // Slots are read in list order, so the pattern also checks which states share the hovered
        // look.
        for (const LLookDescriptor* look : list)
            slots += Narrow(look->name) == "ListItem.Kelto.Hovered" ? '+' : '-';
        EXPECT_EQ(slots, expected) << name;
    }
    // Slot counts for lists whose looks are not checked one by one.
    const std::map<std::string, std::int32_t> slotCounts = {
        {"Transparent.ComboBox", 7}, {"Transparent.ListBox", 2}, {"Transparent.ScrollChannel", 3},
        {"Transparent.Button", 14},  {"Slider.Kelto.Thumb", 14}, {"PopupMenu.Kelto", 2},
    };
    for (const auto& [name, count] : slotCounts)
        EXPECT_EQ(m_factory->GetLookLists().at(StringW(name.c_str()))->GetCount(), count) << name;
}

TEST_F(ApplicationSkinTest, TheControlTreeFollowsTheWorkedExample)
{
    // The tree opens with the Application control and its default skin; mainControl's size,
    // minimum and maximum are all 324x200, so its size is fixed.
    ExpectInDump(
        m_dump, "skinroot 0 current\n"
                "  control \"Tavik\" class=\"Application\"\n"
                "    skin \"TavikDefault\" looklist=- font=\"Arial\" size=9 style=0 inherit=false "
                "relative=false\n"
                "    control \"mainControl\" class=\"ControlPanel.MainControl\"\n"
                "      skin \"mainControl\" looklist=\"Transparent\" font=\"\" size=0 style=-1 inherit=false "
                "relative=false\n"
                "      layout order=0 z=0 tab=0 visible=true enabled=true clip=true docked-x=false "
                "docked-y=false\n"
                "        x-position anchor=0 ref=parent rel=0 abs=0\n"
                "        y-position anchor=0 ref=parent rel=0 abs=0\n"
                "        x-size ref=self rel=0 abs=324\n"
                "        y-size ref=self rel=0 abs=200\n"
                "        x-min ref=self rel=0 abs=324\n"
                "        y-min ref=self rel=0 abs=200\n"
                "        x-max ref=self rel=0 abs=324\n"
                "        y-max ref=self rel=0 abs=200\n");
    ExpectInDump(m_dump, "      control \"viewDevice\" class=\"ControlPanel.View.Device\"\n"
                         "        skin \"viewDevice\" looklist=\"Tavik.DeviceView\"");
    // The device view fills its parent's client area on both axes (relative 1, nothing added).
    ExpectInDump(m_dump, "          x-size ref=client rel=1 abs=0\n"
                         "          y-size ref=client rel=1 abs=0\n");
    ExpectInDump(m_dump,
                 "        control \"labelProductName\" class=\"Framework.Label\"\n"
                 "          skin \"labelProductName\" looklist=\"WhiteTextForeground\" font=\"Arial\" "
                 "size=11.25 style=1 inherit=false relative=false\n"
                 "          layout order=0 ");
    // Anchor 1 at relative 1 minus 5 puts the label's right edge 5 pixels in from the client's
    // right edge, as the AxisLayout case "right edge 5 from the client's" gives (319 for width 0).
    ExpectInDump(m_dump, "            x-position anchor=1 ref=client rel=1 abs=-5\n"
                         "            y-position anchor=0 ref=client rel=0 abs=22\n");
    // Spans the end of the product name label and the start of the next control, so the picture
    // label must follow it directly in the dump.
    ExpectInDump(m_dump, "            text decoration=\"\" overflow-x=expand overflow-y=expand\n"
                         "        control \"labelProductPicture\"");
    ExpectInDump(m_dump, "          layout order=1 ");
    // Centred in the 324-wide client: 0.5 × 324 − 0.5 × 154 = 85, the AxisLayout case "centred
    // picture".
    ExpectInDump(m_dump, "            x-position anchor=0.5 ref=client rel=0.5 abs=0\n"
                         "            y-position anchor=0 ref=client rel=0 abs=70\n"
                         "            x-size ref=self rel=0 abs=154\n"
                         "            y-size ref=self rel=0 abs=40\n");
    ExpectInDump(m_dump, "        control \"panelDriverStandardProperties\" "
                         "class=\"ControlPanel.Panel.DriverStandardProperties\"\n");
    ExpectInDump(m_dump, "          layout order=2 ");
    // Placed against the picture label: x = 85 + 0.5 × 154 + 20 − 0.5 × 266 = 49, and y = 70 + 40
    // + 25 = 135, below the picture.
    ExpectInDump(m_dump,
                 "            x-position anchor=0.5 ref=sibling \"labelProductPicture\" rel=0.5 abs=20\n"
                 "            y-position anchor=0 ref=sibling \"labelProductPicture\" rel=1 abs=25\n"
                 "            x-size ref=self rel=0 abs=266\n"
                 "            y-size ref=self rel=0 abs=40\n");
    ExpectInDump(m_dump,
                 "        control \"buttonSupport\" class=\"Framework.Button\"\n"
                 "          skin \"buttonSupport\" looklist=\"Button.Hyperlink\" font=\"\" size=0 style=5");
    // Both anchors 1 put the button's bottom-right corner 5 pixels in from the client's.
    ExpectInDump(m_dump, "            x-position anchor=1 ref=client rel=1 abs=-5\n"
                         "            y-position anchor=1 ref=client rel=1 abs=-5\n");
    // Four spaces of indent put contextMenu beside mainControl under the application control, with
    // layout order 999.
    ExpectInDump(m_dump,
                 "    control \"contextMenu\" class=\"Framework.PopupMenu\"\n"
                 "      skin \"contextMenu\" looklist=\"ContextMenu.Kelto\" font=\"\" size=0 style=-1 "
                 "inherit=false relative=false\n"
                 "      layout order=999 z=0 tab=0 visible=true ");
    // The popup's list box starts hidden and outside the tab order; its x minimum has only a
    // relative part, which the ControlLayout test shows is not used for a Self minimum.
    ExpectInDump(m_dump,
                 "              control \"listBox\" class=\"Framework.ListBox\"\n"
                 "                skin \"listBox\" looklist=\"PopupMenu.Kelto\" font=\"\" size=0 style=-1 "
                 "inherit=false relative=false\n"
                 "                layout order=0 z=0 tab=-1 visible=false enabled=true clip=false "
                 "docked-x=false docked-y=false\n"
                 "                  x-position anchor=0 ref=parent rel=0 abs=0\n"
                 "                  y-position anchor=0 ref=parent rel=1 abs=0\n"
                 "                  x-size ref=self rel=1 abs=80\n"
                 "                  y-size ref=self rel=0 abs=40\n"
                 "                  x-min ref=self rel=55 abs=0\n");

    // The current skin's top-level children in document order; toolTip sits between the two
    // controls that the excerpts above check.
    const auto root = m_factory->GetCurrentSkin();
    ASSERT_EQ(root->children.GetCount(), 3);
    EXPECT_EQ(Narrow(root->children[0]->name), "mainControl");
    EXPECT_EQ(Narrow(root->children[1]->name), "toolTip");
    EXPECT_EQ(Narrow(root->children[2]->name), "contextMenu");
    // Lookup by name gives the very descriptor the tree holds, since the pointers compare equal.
    EXPECT_EQ(m_factory->FindControlDescriptor(L"mainControl"), root->children[0]);
}

// The application's texts come in the framework's nine locales, so a German user's documents are
// read in German, the framework's texts with them; the skin itself is the same.
TEST_F(ApplicationSkinTest, AUsersLanguageIsTheLanguageOfBothDocuments)
{
    const auto german = Load(L"::", 0x0407);
    // The factory reports only the language part, 0x0007, of the requested 0x0407.
    EXPECT_EQ(german->GetLocale(), 0x0007);
    StringW text;
    ASSERT_TRUE(german->GetFrameworkStringTable()->GetString(L"EDIT_COPY", text));
    EXPECT_EQ(Narrow(text), "Kopieren");
    const std::string germanDump = DumpSkin(*german);
    // Cuts a dump at its first string table; comparing each dump from "base " onward skips
    // whatever comes before that point, so only the skin sections must match between the two
    // locales.
    const auto skinPart = [](const std::string& dump) { return dump.substr(0, dump.find("stringtable ")); };
    EXPECT_EQ(skinPart(germanDump).substr(germanDump.find("base ")),
              skinPart(m_dump).substr(m_dump.find("base ")));

    ExpectInDump(m_dump, "stringtable \"Tavik|mainControl\" strings=1\n  string \"LABEL\" \"Orvo Tavik\"\n");
    ExpectInDump(m_dump, "stringtable \"ControlPanel.Panel.SampleRate|comboBoxSampleRate\" strings=0\n");
    ExpectInDump(m_dump, "stringtable \"Framework.PopupMenu|templateItem\" strings=1\n"
                         "  string \"LABEL\" \"Context Menu\"\n");
    // This label's text is the id of an application string, stored as it stands rather than as its
    // English text.
    ExpectInDump(m_dump, "  string \"LABEL\" \"CLOCK_SOURCE_WORDCLOCK\"\n");
    ExpectInDump(m_dump, "stringtable \"Framework\" strings=35\n");
    // With no class given, a table is still found by the control name alone.
    EXPECT_TRUE(m_factory->GetStringTable(nullptr, L"mainControl"));
}

TEST_F(ApplicationSkinTest, TheSkinFolderReadsAsTheEmbeddedDocuments)
{
    // ORVO_BIN_DIR is a string literal that the build supplies, joined to the relative path at
    // compile time.
    const std::string folder = ORVO_BIN_DIR "/../resources/documents";
    const auto fromFolder = Load(StringW(folder.c_str()), 0x0409);
    std::string dump = DumpSkin(*fromFolder);
    const std::string base = folder + "/";
    // Each occurrence of the folder path and its slash becomes "::", so locations read as they do
    // in the embedded dump. The search resumes at the replacement, which cannot contain the folder
    // path.
    for (std::size_t at = dump.find(base); at != std::string::npos; at = dump.find(base, at))
        dump.replace(at, base.size(), "::");
    // Whole-dump equality: the documents on disk must read exactly like the embedded ones.
    EXPECT_EQ(dump, m_dump);
}

} // namespace
