/*
 * Checks the parsed APP_SKINS document against tables of its expected content. It covers the count
 * of each kind of definition, the colorizers, parts, looks and look lists in document order, the
 * two skins with their control trees and layout attributes, and the references between them. The
 * SkinDocument fixture parses the document once per suite. Its static helpers take definitions as
 * direct children of section elements, take controls from the SubControl elements FindAll returns,
 * and take a control's own skin from its first child. Most tests compare whole ordered lists, so
 * an insertion or a reordering fails as well as a wrong value.
 */
#include "tests/resources/XmlTree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using Orvo::Test::FindAll;
using Orvo::Test::ParseEmbeddedXml;
using Orvo::Test::XmlDocument;
using Orvo::Test::XmlElement;

class SkinDocument : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Parsed once for the suite and kept on the heap until TearDownTestSuite. All tests share
        // this one tree and the raw element pointers the helpers return.
        s_document = new XmlDocument(ParseEmbeddedXml("APP_SKINS"));
        ASSERT_EQ(s_document->error, "");
    }
    static void TearDownTestSuite()
    {
        delete s_document;
        s_document = nullptr;
    }

    // Dereferences root without a check, so every helper relies on the parse having produced a
    // root.
    static const XmlElement& Root() { return *s_document->root; }

    // Definitions are the elements of that name directly inside their section.
    static std::vector<const XmlElement*> Definitions(const std::string& section, const std::string& element)
    {
        // Only direct children of a section count. When several section elements share the name,
        // their children are joined in the order FindAll returns the sections.
        std::vector<const XmlElement*> found;
        for (const XmlElement* s : FindAll(Root(), section))
            for (const auto& child : s->children)
                if (child->name == element)
                    found.push_back(child.get());
        return found;
    }

    // Returns the first definition in that section whose Name matches, or nullptr. A later
    // definition with the same name is never returned.
    static const XmlElement* Definition(const std::string& section, const std::string& element,
                                        const std::string& name)
    {
        for (const XmlElement* e : Definitions(section, element))
            if (e->Attribute("Name") == name)
                return e;
        return nullptr;
    }

    static std::vector<const XmlElement*> SubControls() { return FindAll(Root(), "SubControl"); }

    // Both skins hold controls named mainControl, toolTip and contextMenu, so for those names this
    // returns whichever FindAll yields first.
    static const XmlElement* Control(const std::string& name)
    {
        for (const XmlElement* c : SubControls())
            if (c->Attribute("Name") == name)
                return c;
        return nullptr;
    }

    // The Skin counts only as the control's first child; a Skin placed anywhere else gives
    // nullptr.
    static const XmlElement* OwnSkin(const XmlElement& control)
    {
        return !control.children.empty() && control.children.front()->name == "Skin"
                   ? control.children.front().get()
                   : nullptr;
    }

    // Lists only the SubControl children, in document order. Skin and other child elements are
    // left out.
    static std::vector<std::string> ChildNames(const XmlElement& control)
    {
        std::vector<std::string> names;
        for (const auto& child : control.children)
            if (child->name == "SubControl")
                names.push_back(child->Attribute("Name"));
        return names;
    }

    static inline XmlDocument* s_document = nullptr;
};

TEST_F(SkinDocument, DefinesTheApplicationAndItsCounts)
{
    EXPECT_EQ(Root().name, "Orvo_Skin_Definitions");
    const auto applications = FindAll(Root(), "Application");
    ASSERT_EQ(applications.size(), 1u);
    // Exactly one Application element, and it is named Tavik.
    EXPECT_EQ(applications.front()->Attribute("Name"), "Tavik");

    // These counts equal the lengths of the tables in the later tests: 6 colorizers, 32 parts, 18
    // looks and 25 look lists.
    EXPECT_EQ(Definitions("Colorizers", "Colorizer").size(), 6u);
    EXPECT_EQ(Definitions("Parts", "Part").size(), 32u);
    EXPECT_EQ(Definitions("Looks", "Look").size(), 18u);
    EXPECT_EQ(Definitions("LookLists", "LookList").size(), 25u);
    EXPECT_EQ(Definitions("Skins", "Skin").size(), 2u);
}

TEST_F(SkinDocument, ColorizersAreSolidColours)
{
    const std::map<std::string, std::string> expected{
        {"ActiveBorder", "0xFFB4B4B4"}, {"White", "0xFFFFFFFF"}, {"DefaultTextColor", "0xFF000000"},
        {"LightGray", "0xFFD3D3D3"},    {"Blue", "0xFF0000FF"},  {"WarningText", "0xFFB42318"}};
    std::map<std::string, std::string> found;
    for (const XmlElement* c : Definitions("Colorizers", "Colorizer"))
    {
        // Each colorizer must be SolidFill. Its Color is stored by Name, so the map compare checks
        // both the set of names and each colour string exactly.
        EXPECT_EQ(c->Attribute("ColorType"), "SolidFill") << c->Attribute("Name");
        found[c->Attribute("Name")] = c->Attribute("Color");
    }
    EXPECT_EQ(found, expected);
}

TEST_F(SkinDocument, PartsMatchThePartsTableInOrder)
{
    struct Row
    {
        const char* name;
        const char* width;
        const char* height;
        const char* resize;
        const char* source; // "x,y" of the picture, or "colorizer@alpha"
    };
    const Row rows[] = {
        {"Transparent", "64", "64", "Tile", "ActiveBorder@0"},
        {"Tavik.DeviceView", "324", "200", "Tile", "188,312"},
        {"SolidColor.White", "64", "64", "Tile", "White@1"},
        {"Tavik.ProductPicture", "154", "40", "Stretch", "358,200"},
        {"DefaultTextForeground", "64", "64", "Stretch", "DefaultTextColor@1"},
        {"Slider.Kelto.Track", "100", "12", "Tile", "0,1"},
        {"Slider.Kelto.Thumb", "13", "12", "Tile", "101,1"},
        {"ComboBox.Kelto.Closed.c", "10", "20", "Tile", "300,0"},
        {"ComboBox.Kelto.Closed.l", "4", "20", "Tile", "296,0"},
        {"ComboBox.Kelto.Closed.r", "13", "20", "Tile", "310,0"},
        {"ComboBox.Kelto.Open.c", "10", "20", "Tile", "328,0"},
        {"ComboBox.Kelto.Open.l", "4", "20", "Tile", "324,0"},
        {"ComboBox.Kelto.Open.r", "13", "20", "Tile", "338,0"},
        {"ComboBox.Kelto.Disabled.c", "10", "20", "Tile", "356,0"},
        {"ComboBox.Kelto.Disabled.l", "4", "20", "Tile", "352,0"},
        {"ComboBox.Kelto.Disabled.r", "13", "20", "Tile", "366,0"},
        {"SolidColor.LightGray", "64", "64", "Tile", "LightGray@1"},
        {"PopupMenu.Kelto.c", "10", "10", "Tile", "10,171"},
        {"PopupMenu.Kelto.tl", "10", "10", "Tile", "0,161"},
        {"PopupMenu.Kelto.tr", "10", "10", "Tile", "72,161"},
        {"PopupMenu.Kelto.bl", "10", "12", "Tile", "0,223"},
        {"PopupMenu.Kelto.br", "10", "12", "Tile", "72,223"},
        {"PopupMenu.Kelto.l", "10", "10", "Tile", "0,171"},
        {"PopupMenu.Kelto.r", "10", "10", "Tile", "72,171"},
        {"PopupMenu.Kelto.t", "10", "10", "Tile", "25,161"},
        {"PopupMenu.Kelto.b", "10", "12", "Tile", "10,223"},
        {"SolidColor.Blue", "64", "64", "Tile", "Blue@1"},
        {"Button.Hyperlink", "10", "10", "Tile", "ActiveBorder@0.01"},
        {"DefaultLinkText", "64", "64", "Tile", "Blue@1"},
        {"Tavik.DetailedView", "324", "330", "Tile", "0,0"},
        {"WarningTextForeground", "64", "64", "Stretch", "WarningText@1"},
        {"ToolTip.Border", "64", "64", "Tile", "ActiveBorder@1"},
    };
    const auto parts = Definitions("Parts", "Part");
    // The count is asserted first so rows[i] stays in range for every part.
    ASSERT_EQ(parts.size(), std::size(rows));
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const XmlElement& p = *parts[i];
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(p.Attribute("Name"), row.name);
        EXPECT_EQ(p.Attribute("Width"), row.width);
        EXPECT_EQ(p.Attribute("Height"), row.height);
        EXPECT_EQ(p.Attribute("ResizeType"), row.resize);
        // Built in the same form as row.source, so one compare checks either kind of part. Whether
        // the part has ImageFile picks the form.
        const std::string source =
            p.Has("ImageFile") ? p.Attribute("ImageLocX") + "," + p.Attribute("ImageLocY")
                               : p.Attribute("ColorizerName") + "@" + p.Attribute("ColorizerAlphaMod");
        EXPECT_EQ(source, row.source);
        if (p.Has("ImageFile"))
        {
            // Only Tavik.DetailedView names TavikDetailed.png; every other image part names
            // Tavik.png. An image part must not also name a colorizer.
            EXPECT_EQ(p.Attribute("ImageFile"),
                      row.name == std::string("Tavik.DetailedView") ? "TavikDetailed.png" : "Tavik.png");
            EXPECT_FALSE(p.Has("ColorizerName"));
        }
        else
            EXPECT_NE(Definition("Colorizers", "Colorizer", p.Attribute("ColorizerName")), nullptr);
    }
}

// A look written as the looks table reads: client part with its offsets, the non-client parts
// with the offsets they give, and the eleven text values (or "none").
std::string Describe(const XmlElement& look)
{
    // Children are read in document order. ClientPart gives "Name (left, top, right, bottom)".
    // Each child of NonClientParts adds "; Name (" followed by only the offsets it has, as in
    // "ComboBox.Kelto.Closed.l (Left 0, Top 0)". TextProperties adds " | text" and then each of
    // the eleven values after a space.
    std::string out;
    for (const auto& child : look.children)
    {
        if (child->name == "ClientPart")
            out += child->Attribute("Name") + " (" + child->Attribute("OffsetLeft") + ", " +
                   child->Attribute("OffsetTop") + ", " + child->Attribute("OffsetRight") + ", " +
                   child->Attribute("OffsetBottom") + ")";
        else if (child->name == "NonClientParts")
            for (const auto& part : child->children)
            {
                out += "; " + part->Attribute("Name") + " (";
                // The separator starts empty so the first offset present has no leading comma.
                std::string separator;
                for (const char* edge : {"Left", "Top", "Right", "Bottom"})
                    if (part->Has(std::string("Offset") + edge))
                    {
                        out += separator + edge + " " + part->Attribute(std::string("Offset") + edge);
                        separator = ", ";
                    }
                out += ")";
            }
        else if (child->name == "TextProperties")
        {
            // Key order here sets field order in the expected strings. Changing it changes every
            // look that has text.
            out += " | text";
            for (const char* key :
                 {"TextLeftRel", "TextLeftAbs", "TextRightRel", "TextRightAbs", "TextHAlign", "TextTopRel",
                  "TextTopAbs", "TextBottomRel", "TextBottomAbs", "TextVAlign", "TextForegroundPart"})
                out += " " + child->Attribute(key);
        }
    }
    return out;
}

TEST_F(SkinDocument, LooksMatchTheLooksTableInOrder)
{
    // Shared text tails. In whole, the fields read TextLeftRel 0, TextLeftAbs 0, TextRightRel 1,
    // TextRightAbs 0, TextHAlign 0.5, TextTopRel 0, TextTopAbs 0, TextBottomRel 1, TextBottomAbs
    // 0, TextVAlign 0.5. Each tail ends with the space that comes before TextForegroundPart, which
    // the rows append. The tail of item also carries its foreground part.
    const std::string combo = " | text 0 7 1 -16 0.5 0 0 1 0 0.5 ";
    const std::string item = " | text 0 4 1 -4 0 0 0 1 0 0.5 DefaultTextForeground";
    const std::string whole = " | text 0 0 1 0 0.5 0 0 1 0 0.5 ";
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Transparent", "Transparent (0, 0, 0, 0)"},
        {"Tavik.DeviceView", "Tavik.DeviceView (0, 0, 0, 0)"},
        {"WhiteTextForeground", "Transparent (0, 0, 0, 0)" + whole + "SolidColor.White"},
        {"Tavik.ProductPicture", "Tavik.ProductPicture (0, 0, 0, 0)"},
        {"DefaultTextForeground", "Transparent (0, 0, 0, 0)" + whole + "DefaultTextForeground"},
        {"Slider.Kelto.Track", "Slider.Kelto.Track (0, 0, 0, 0)"},
        {"Slider.Kelto.Thumb", "Slider.Kelto.Thumb (0, 0, 0, 0)"},
        {"ComboBox.Kelto.Closed",
         "ComboBox.Kelto.Closed.c (4, 0, -13, 0); ComboBox.Kelto.Closed.l (Left 0, Top 0); "
         "ComboBox.Kelto.Closed.r (Top 0, Right 0)" +
             combo + "DefaultTextForeground"},
        {"ComboBox.Kelto.Open",
         "ComboBox.Kelto.Open.c (4, 0, -13, 0); ComboBox.Kelto.Open.l (Left 0, Top 0); "
         "ComboBox.Kelto.Open.r (Top 0, Right 0)" +
             combo + "DefaultTextForeground"},
        {"ComboBox.Kelto.Disabled",
         "ComboBox.Kelto.Disabled.c (4, 0, -13, 0); ComboBox.Kelto.Disabled.l (Left 0, "
         "Top 0); ComboBox.Kelto.Disabled.r (Top 0, Right 0)" +
             combo + "SolidColor.LightGray"},
        {"PopupMenu.Kelto",
         "PopupMenu.Kelto.c (10, 10, -10, -12); PopupMenu.Kelto.tl (Left 0, Top 0); PopupMenu.Kelto.tr (Top "
         "0, "
         "Right 0); PopupMenu.Kelto.bl (Left 0, Bottom 0); PopupMenu.Kelto.br (Right 0, Bottom 0); "
         "PopupMenu.Kelto.l (Left 0, Top 10, Bottom -12); PopupMenu.Kelto.r (Top 10, Right 0, Bottom -12); "
         "PopupMenu.Kelto.t (Left 10, Top 0, Right -10); PopupMenu.Kelto.b (Left 10, Right -10, Bottom 0)"},
        {"ListItem.Kelto.NotHovered", "PopupMenu.Kelto.c (0, 0, 0, 0)" + item},
        {"ListItem.Kelto.Hovered", "SolidColor.Blue (0, 0, 0, 0)" + item},
        {"Button.Hyperlink", "Button.Hyperlink (0, 0, 0, 0)" + whole + "DefaultLinkText"},
        {"Tavik.DetailedView", "Tavik.DetailedView (0, 0, 0, 0)"},
        {"WarningTextForeground",
         "Transparent (0, 0, 0, 0) | text 0 0 1 0 0 0 0 1 0 0.5 WarningTextForeground"},
        {"RightTextForeground",
         "Transparent (0, 0, 0, 0) | text 0 0 1 0 1 0 0 1 0 0.5 DefaultTextForeground"},
        {"ToolTip.Kelto",
         "SolidColor.White (1, 1, -1, -1); ToolTip.Border (Left 0, Top 0, Right 0); ToolTip.Border (Left 0, "
         "Right 0, Bottom 0); ToolTip.Border (Left 0, Top 0, Bottom 0); ToolTip.Border (Top 0, Right 0, "
         "Bottom 0) | text 0 4 1 -4 0 0 2 1 -2 0.5 DefaultTextForeground"},
    };
    const auto looks = Definitions("Looks", "Look");
    ASSERT_EQ(looks.size(), expected.size());
    // Looks are matched by index, so both the name and the full description must be at the same
    // position as in the table.
    for (std::size_t i = 0; i < looks.size(); ++i)
    {
        EXPECT_EQ(looks[i]->Attribute("Name"), expected[i].first);
        EXPECT_EQ(Describe(*looks[i]), expected[i].second) << expected[i].first;
    }
}

TEST_F(SkinDocument, LooksReferToPartsDefinedEarlier)
{
    // Each ClientPart and NonClientPart inside a look must name a Part defined in the Parts
    // section.
    for (const XmlElement* look : Definitions("Looks", "Look"))
        for (const char* element : {"ClientPart", "NonClientPart"})
            for (const XmlElement* use : FindAll(*look, element))
                EXPECT_NE(Definition("Parts", "Part", use->Attribute("Name")), nullptr)
                    << use->Attribute("Name");
}

TEST_F(SkinDocument, LookListsMatchTheLookListsTableInOrder)
{
    // every(look, n) gives n copies of one look.
    auto every = [](const char* look, int n)
    { return std::vector<std::string>(static_cast<std::size_t>(n), look); };
    // slots(a, b, bSlots, n) gives n entries of a, except that indexes in bSlots take b. For
    // example, slots("A", "B", {1}, 3) gives A, B, A.
    auto slots = [](const char* a, const char* b, std::set<int> bSlots, int n)
    {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.emplace_back(bSlots.count(i) ? b : a);
        return v;
    };
    // The combo list has seven slots: 0 to 3 Closed, 4 and 5 Open, and 6 Disabled.
    std::vector<std::string> combo = every("ComboBox.Kelto.Closed", 7);
    combo[4] = combo[5] = "ComboBox.Kelto.Open";
    combo[6] = "ComboBox.Kelto.Disabled";
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"Transparent", every("Transparent", 1)},
        {"Tavik.DeviceView", every("Tavik.DeviceView", 1)},
        {"WhiteTextForeground", every("WhiteTextForeground", 1)},
        {"Tavik.ProductPicture", every("Tavik.ProductPicture", 1)},
        {"Transparent.ComboBox", every("Transparent", 7)},
        {"Transparent.ListBox", every("Transparent", 2)},
        {"Transparent.Scrollbar", every("Transparent", 2)},
        {"Transparent.ScrollChannel", every("Transparent", 3)},
        {"Transparent.Button", every("Transparent", 14)},
        {"Transparent.Panel", every("Transparent", 1)},
        {"Transparent.ListItem", every("Transparent", 14)},
        {"Transparent.Label", every("Transparent", 1)},
        {"DefaultTextForeground", every("DefaultTextForeground", 1)},
        {"Slider.Kelto.Track", every("Slider.Kelto.Track", 3)},
        {"Slider.Kelto.Thumb", every("Slider.Kelto.Thumb", 14)},
        {"ComboBox.Kelto", combo},
        {"PopupMenu.Kelto", every("PopupMenu.Kelto", 2)},
        {"ListItem.Kelto",
         slots("ListItem.Kelto.NotHovered", "ListItem.Kelto.Hovered", {1, 2, 4, 8, 11}, 14)},
        {"Button.Hyperlink", every("Button.Hyperlink", 14)},
        {"ContextMenu.Kelto", every("PopupMenu.Kelto", 1)},
        {"MenuItem.Kelto", slots("ListItem.Kelto.Hovered", "ListItem.Kelto.NotHovered", {0, 6, 13}, 14)},
        {"Tavik.DetailedView", every("Tavik.DetailedView", 1)},
        {"WarningTextForeground", every("WarningTextForeground", 1)},
        {"RightTextForeground", every("RightTextForeground", 1)},
        {"ToolTip.Kelto", every("ToolTip.Kelto", 1)},
    };
    const auto lists = Definitions("LookLists", "LookList");
    ASSERT_EQ(lists.size(), expected.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        const XmlElement& list = *lists[i];
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(list.Attribute("Name"), expected[i].first);
        // NumLooks must equal the number of slots in the expected list.
        EXPECT_EQ(list.Attribute("NumLooks"), std::to_string(expected[i].second.size()));
        // Slots start as empty strings, and each entry's Index places its Name. An out-of-range
        // index stops the test before writing. A repeated index is reported. A slot no entry fills
        // stays empty and fails the final compare.
        std::vector<std::string> filled(expected[i].second.size());
        for (const auto& entry : list.children)
        {
            const std::size_t index = static_cast<std::size_t>(std::stoi(entry->Attribute("Index")));
            ASSERT_LT(index, filled.size());
            EXPECT_TRUE(filled[index].empty()) << "slot " << index << " filled twice";
            filled[index] = entry->Attribute("Name");
            // Each look placed in a slot must be defined in the Looks section.
            EXPECT_NE(Definition("Looks", "Look", filled[index]), nullptr) << filled[index];
        }
        EXPECT_EQ(filled, expected[i].second);
    }
}

TEST_F(SkinDocument, TopLevelSkinHasTheMainControlTheToolTipAndTheContextMenu)
{
    // TavikDefault's font and direct child controls. mainControl, found by name, must hold
    // viewDevice as its only child control.
    const XmlElement* skin = Definition("Skins", "Skin", "TavikDefault");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Attribute("FontName"), "Arial");
    EXPECT_EQ(skin->Attribute("FontSize"), "9");
    EXPECT_EQ(skin->Attribute("FontStyle"), "0");
    EXPECT_EQ(ChildNames(*skin), (std::vector<std::string>{"mainControl", "toolTip", "contextMenu"}));
    EXPECT_EQ(ChildNames(*Control("mainControl")), (std::vector<std::string>{"viewDevice"}));
}

// The detailed skin comes second, so the default stays the first start's skin. It holds the same
// controls in a taller window, with the clock source box and the latencies in view.
TEST_F(SkinDocument, TheDetailedSkinShowsTheClockSourceAndTheLatencies)
{
    const auto skins = Definitions("Skins", "Skin");
    ASSERT_EQ(skins.size(), 2u);
    EXPECT_EQ(skins[0]->Attribute("Name"), "TavikDefault");
    const XmlElement& detailed = *skins[1];
    EXPECT_EQ(detailed.Attribute("Name"), "TavikDetailed");
    EXPECT_EQ(ChildNames(detailed), (std::vector<std::string>{"mainControl", "toolTip", "contextMenu"}));
    // Controls are keyed by Name and collected only inside the detailed skin, so TavikDefault's
    // controls of the same names do not mix in. .at throws if a name is absent.
    std::map<std::string, const XmlElement*> controls;
    for (const XmlElement* control : FindAll(detailed, "SubControl"))
        controls[control->Attribute("Name")] = control;
    const XmlElement& main = *controls.at("mainControl");
    // The main window is fixed at height 330, as its size, its minimum and its maximum are all
    // 330.
    EXPECT_EQ(main.Attribute("YSizeAbs"), "330");
    EXPECT_EQ(main.Attribute("YMinSizeAbs"), "330");
    EXPECT_EQ(main.Attribute("YMaxSizeAbs"), "330");
    EXPECT_EQ(OwnSkin(*controls.at("viewDevice"))->Attribute("LookList"), "Tavik.DetailedView");
    // The first CreateParam under the properties panel must be SHOW_LATENCIES with the text True.
    const auto parameters = FindAll(*controls.at("panelDriverStandardProperties"), "CreateParam");
    ASSERT_FALSE(parameters.empty());
    EXPECT_EQ(parameters.front()->Attribute("ID"), "SHOW_LATENCIES");
    EXPECT_EQ(parameters.front()->text, "True");
    const XmlElement& clock = *controls.at("comboBoxClockSource");
    // Has tells an absent attribute from one present with an empty value, so this requires
    // IsVisible to be absent altogether.
    EXPECT_FALSE(clock.Has("IsVisible"));
    EXPECT_EQ(OwnSkin(clock)->Attribute("LookList"), "ComboBox.Kelto");
    for (const char* name : {"labelClockExternalAbsent", "labelClockRateMismatch", "labelInputLatency",
                             "labelInputLatencyLabel", "labelOutputLatency", "labelOutputLatencyLabel",
                             "labelRoundTripLatency", "labelRoundTripLatencyLabel", "labelInputLatencyUnit",
                             "labelOutputLatencyUnit", "labelRoundTripLatencyUnit"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(controls.count(name), 1u);
        // Each of these labels must be given height and must use a look list other than
        // Transparent.Label.
        EXPECT_NE(controls.at(name)->Attribute("YSizeAbs"), "0");
        EXPECT_NE(OwnSkin(*controls.at(name))->Attribute("LookList"), "Transparent.Label");
    }
}

TEST_F(SkinDocument, NamesEveryControlOfThePanelWithItsClassParentAndLooks)
{
    struct Row
    {
        const char* name;
        const char* cls;
        const char* parent;
        const char* skin;
        const char* lookList;
    };
    // Each row gives the control's Name, its Class, its parent's Name (the skin, for top-level
    // controls), and its own skin's Name and LookList. Rows are looked up with Control, so they
    // describe the first control of each name.
    const Row rows[] = {
        {"mainControl", "ControlPanel.MainControl", "TavikDefault", "mainControl", "Transparent"},
        {"toolTip", "Framework.ToolTip", "TavikDefault", "toolTip", "ToolTip.Kelto"},
        {"contextMenu", "Framework.PopupMenu", "TavikDefault", "contextMenu", "ContextMenu.Kelto"},
        {"viewDevice", "ControlPanel.View.Device", "mainControl", "viewDevice", "Tavik.DeviceView"},
        {"labelProductName", "Framework.Label", "viewDevice", "labelProductName", "WhiteTextForeground"},
        {"labelProductPicture", "Framework.Label", "viewDevice", "labelProductPicture",
         "Tavik.ProductPicture"},
        {"labelStreamingStatus", "Framework.Label", "viewDevice", "labelStreamingStatus",
         "DefaultTextForeground"},
        {"labelAttachedState", "Framework.Label", "viewDevice", "labelAttachedState",
         "DefaultTextForeground"},
        {"labelVersion", "Framework.Label", "viewDevice", "labelVersion", "DefaultTextForeground"},
        {"labelVersionNumber", "Framework.Label", "viewDevice", "labelVersionNumber",
         "DefaultTextForeground"},
        {"buttonSupport", "Framework.Button", "viewDevice", "buttonSupport", "Button.Hyperlink"},
        {"panelDriverStandardProperties", "ControlPanel.Panel.DriverStandardProperties", "viewDevice",
         "Tavik.DriverStandardProperties", "Transparent"},
        {"panelSampleRate", "ControlPanel.Panel.SampleRate", "panelDriverStandardProperties",
         "panelSampleRate", "Transparent.Panel"},
        {"comboBoxSampleRate", "Framework.ComboBox", "panelSampleRate", "comboBoxSampleRate",
         "ComboBox.Kelto"},
        {"labelSampleRate", "Framework.Label", "panelSampleRate", "labelSampleRate", "DefaultTextForeground"},
        {"panelBufferSize", "ControlPanel.Panel.BufferSize", "panelDriverStandardProperties",
         "Tavik.Panel.BufferSize", "Transparent.Panel"},
        {"buttonDec", "Framework.Button", "panelBufferSize", "buttonDec", "Transparent.Button"},
        {"buttonInc", "Framework.Button", "panelBufferSize", "buttonInc", "Transparent.Button"},
        {"labelBufferSize", "Framework.Label", "panelBufferSize", "labelBufferSize", "DefaultTextForeground"},
        {"labelBufferSizePow2", "Framework.Label", "panelBufferSize", "labelBufferSizePow2",
         "DefaultTextForeground"},
        {"labelValue", "Framework.Label", "panelBufferSize", "labelValue", "DefaultTextForeground"},
        {"slider", "Framework.Slider", "panelBufferSize", "slider", "Slider.Kelto.Track"},
        {"thumbStart", "Framework.Button", "slider", "thumbStart", "Slider.Kelto.Thumb"},
        {"thumbEnd", "Framework.Button", "slider", "thumbEnd", "Slider.Kelto.Thumb"},
        {"comboBoxBuffer", "Framework.ComboBox", "panelBufferSize", "comboBoxBuffer", "ComboBox.Kelto"},
        {"comboBoxClockSource", "Framework.ComboBox", "panelDriverStandardProperties", "ComboBox.Transparent",
         "Transparent.ComboBox"},
        {"labelBufferInfo", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelClockExternalAbsent", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelClockRateMismatch", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelInputLatency", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelInputLatencyLabel", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelOutputLatency", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelOutputLatencyLabel", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelRoundTripLatency", "Framework.Label", "panelDriverStandardProperties", "Transparent.Label",
         "Transparent.Label"},
        {"labelRoundTripLatencyLabel", "Framework.Label", "panelDriverStandardProperties",
         "Transparent.Label", "Transparent.Label"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const XmlElement* control = Control(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Attribute("Class"), row.cls);
        // parent is the enclosing element, so for mainControl, toolTip and contextMenu it is the
        // Skin named TavikDefault.
        EXPECT_EQ(control->parent->Attribute("Name"), row.parent);
        const XmlElement* skin = OwnSkin(*control);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->Attribute("Name"), row.skin);
        EXPECT_EQ(skin->Attribute("LookList"), row.lookList);
    }
    // The panel has no rate buttons: the combo box is its only way to pick a rate.
    for (const char* button : {"button8000", "button22050", "button44100", "button48000", "button88200",
                               "button96000", "button176400", "button192000"})
        EXPECT_EQ(Control(button), nullptr) << button;
}

TEST_F(SkinDocument, LayoutAttributesOfTheNamedControls)
{
    struct Row
    {
        const char* control;
        std::map<std::string, std::string> attributes;
    };
    // Only the listed attributes are checked. Any other attributes on these controls are left
    // unchecked.
    const Row rows[] = {
        {"mainControl",
         {{"LayoutOrder", "0"},
          {"XPositionToControl", "Screen"},
          {"YPositionToControl", "Screen"},
          {"XPositionAbs", "0"},
          {"YPositionAbs", "0"},
          {"XSizeAbs", "324"},
          {"YSizeAbs", "200"},
          {"XMinSizeAbs", "324"},
          {"YMinSizeAbs", "200"},
          {"XMaxSizeAbs", "324"},
          {"YMaxSizeAbs", "200"}}},
        {"toolTip", {{"LayoutOrder", "998"}, {"TabStop", "-1"}}},
        {"contextMenu", {{"LayoutOrder", "999"}, {"IsVisible", "False"}}},
        {"viewDevice",
         {{"XSizeToControl", "Client"},
          {"YSizeToControl", "Client"},
          {"XSizeRel", "1"},
          {"YSizeRel", "1"},
          {"XSizeAbs", "0"},
          {"YSizeAbs", "0"}}},
        {"labelProductName",
         {{"XPlacementAnchor", "1"},
          {"XPositionToControl", "Client"},
          {"XPositionRel", "1"},
          {"XPositionAbs", "-5"},
          {"YPositionAbs", "22"},
          {"TextOverflowXType", "Expand"},
          {"TextOverflowYType", "Expand"},
          {"FontName", "Arial"},
          {"FontSize", "11.25"},
          {"FontStyle", "1"}}},
        {"labelProductPicture",
         {{"LayoutOrder", "1"},
          {"XPlacementAnchor", "0.5"},
          {"XPositionRel", "0.5"},
          {"YPositionAbs", "70"},
          {"XSizeAbs", "154"},
          {"YSizeAbs", "40"}}},
        {"panelDriverStandardProperties",
         {{"LayoutOrder", "2"},
          {"XPositionToControl", "labelProductPicture"},
          {"YPositionToControl", "labelProductPicture"},
          {"XPositionRel", "0.5"},
          {"XPositionAbs", "20"},
          {"XPlacementAnchor", "0.5"},
          {"YPositionRel", "1"},
          {"YPositionAbs", "25"},
          {"XSizeAbs", "266"},
          {"YSizeAbs", "40"}}},
        {"labelAttachedState",
         {{"XPositionToControl", "labelProductPicture"},
          {"XPositionRel", "0.5"},
          {"XPlacementAnchor", "0.5"},
          {"XSizeToControl", "Client"},
          {"XSizeRel", "1"},
          {"XSizeAbs", "0"}}},
        {"buttonSupport",
         {{"XPlacementAnchor", "1"},
          {"YPlacementAnchor", "1"},
          {"XPositionRel", "1"},
          {"YPositionRel", "1"},
          {"XPositionAbs", "-5"},
          {"YPositionAbs", "-5"},
          {"FontStyle", "5"}}},
        {"panelSampleRate",
         {{"XPositionAbs", "0"}, {"YPositionAbs", "0"}, {"XSizeAbs", "100"}, {"YSizeAbs", "35"}}},
        {"panelBufferSize",
         {{"XPositionToControl", "panelSampleRate"},
          {"XPositionRel", "1"},
          {"XPositionAbs", "20"},
          {"YPositionToControl", "panelSampleRate"},
          {"YPositionRel", "0.5"},
          {"YPlacementAnchor", "0.5"},
          {"XSizeAbs", "140"},
          {"YSizeAbs", "35"}}},
        {"slider", {{"YPositionAbs", "18"}, {"XSizeAbs", "100"}, {"YSizeAbs", "12"}}},
        {"thumbStart", {{"XSizeAbs", "13"}, {"YSizeAbs", "12"}}},
        {"thumbEnd",
         {{"XSizeAbs", "13"}, {"YSizeAbs", "12"}, {"XPositionRel", "1"}, {"XPlacementAnchor", "1"}}},
        {"labelBufferSize", {{"XPositionToControl", "slider"}, {"XPositionRel", "0"}, {"YPositionAbs", "0"}}},
        {"labelBufferSizePow2",
         {{"XPositionToControl", "slider"},
          {"XPositionRel", "0"},
          {"YPositionAbs", "0"},
          {"IsVisible", "False"}}},
        {"labelValue",
         {{"XPositionToControl", "slider"},
          {"XPositionRel", "1"},
          {"XPositionAbs", "4"},
          {"YPositionToControl", "slider"},
          {"YPositionRel", "0.5"},
          {"YPlacementAnchor", "0.5"}}},
        {"comboBoxBuffer",
         {{"YPositionAbs", "15"}, {"XSizeAbs", "74"}, {"YSizeAbs", "20"}, {"IsVisible", "False"}}},
    };
    for (const Row& row : rows)
    {
        const XmlElement* control = Control(row.control);
        ASSERT_NE(control, nullptr) << row.control;
        for (const auto& [key, value] : row.attributes)
            EXPECT_EQ(control->Attribute(key), value) << row.control << " " << key;
    }
}

TEST_F(SkinDocument, EveryComboBoxHoldsAHiddenDropDownList)
{
    for (const char* name : {"comboBoxSampleRate", "comboBoxBuffer", "comboBoxClockSource"})
    {
        SCOPED_TRACE(name);
        const XmlElement* combo = Control(name);
        ASSERT_NE(combo, nullptr);
        // Each combo box must hold exactly one child control, listBox. That makes the Child
        // lookups below non-null.
        ASSERT_EQ(ChildNames(*combo), std::vector<std::string>{"listBox"});
        const XmlElement* list = combo->Child("SubControl", "listBox");
        EXPECT_EQ(list->Attribute("Class"), "Framework.ListBox");
        EXPECT_EQ(list->Attribute("IsVisible"), "False");
        EXPECT_EQ(list->Attribute("ClipToParent"), "False");
        // The list's child controls must be these four, in this order.
        EXPECT_EQ(ChildNames(*list), (std::vector<std::string>{"hBar", "corner", "templateItem", "vBar"}));
        EXPECT_EQ(list->Child("SubControl", "templateItem")->Attribute("Class"), "Framework.ListBoxItem");
    }
    // Only the sample-rate list's placement and size are pinned down.
    const XmlElement* sampleRateList = Control("comboBoxSampleRate")->Child("SubControl", "listBox");
    const std::map<std::string, std::string> expected{{"XPositionToControl", "Parent"},
                                                      {"YPositionToControl", "Parent"},
                                                      {"YPositionRel", "1"},
                                                      {"XSizeRel", "1"},
                                                      {"XSizeAbs", "80"},
                                                      {"XMinSizeRel", "55"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(sampleRateList->Attribute(key), value) << key;
}

TEST_F(SkinDocument, ScrollBarsHaveTheirButtonsAndChannel)
{
    for (const XmlElement* control : SubControls())
    {
        if (control->Attribute("Class") != "Framework.ScrollBar")
            continue;
        // Every ScrollBar-class control must have exactly dec, inc and channel in that order. The
        // channel must be a ScrollChannel whose only child control is thumb.
        EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"dec", "inc", "channel"}));
        const XmlElement* channel = control->Child("SubControl", "channel");
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->Attribute("Class"), "Framework.ScrollChannel");
        EXPECT_EQ(ChildNames(*channel), std::vector<std::string>{"thumb"});
    }
}

TEST_F(SkinDocument, EverySubControlIsReadable)
{
    for (const XmlElement* control : SubControls())
    {
        const std::string name = control->Attribute("Name");
        SCOPED_TRACE(name);
        // Class and Name must be non-empty. TextDecoration must be present and empty.
        EXPECT_FALSE(control->Attribute("Class").empty());
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(control->Has("TextDecoration"));
        EXPECT_EQ(control->Attribute("TextDecoration"), "");
        // Its skin must come before its first child, which replaces the pending font.
        const XmlElement* skin = OwnSkin(*control);
        ASSERT_NE(skin, nullptr);
        // The own skin's LookList must name a defined look list.
        EXPECT_NE(Definition("LookLists", "LookList", skin->Attribute("LookList")), nullptr);

        const auto siblings = ChildNames(*control);
        // Sibling names must be unique: {"dec", "inc", "dec"} gives a set of 2 against a list of
        // 3.
        EXPECT_EQ(std::set<std::string>(siblings.begin(), siblings.end()).size(), siblings.size())
            << "sibling names repeat";
    }
}

TEST_F(SkinDocument, EveryLookListDressesSomeControl)
{
    // Collects the LookList of every control's own skin. A control without one adds nothing.
    std::set<std::string> used;
    for (const XmlElement* control : SubControls())
        if (const XmlElement* skin = OwnSkin(*control))
            used.insert(skin->Attribute("LookList"));
    for (const XmlElement* list : Definitions("LookLists", "LookList"))
        EXPECT_EQ(used.count(list->Attribute("Name")), 1u) << list->Attribute("Name");
}

TEST_F(SkinDocument, ControlsReferOnlyToSiblingsLaidOutBefore)
{
    // These values name layout targets rather than controls. They are skipped, as is an empty
    // reference.
    const std::set<std::string> kinds{"Parent", "Screen", "Client", "Active Window", "Self"};
    for (const XmlElement* control : SubControls())
        for (const char* key :
             {"XPositionToControl", "YPositionToControl", "XSizeToControl", "YSizeToControl"})
        {
            const std::string reference = control->Attribute(key);
            if (reference.empty() || kinds.count(reference))
                continue;
            // Any other reference must name a SubControl child of the same parent with a smaller
            // LayoutOrder. For example, panelDriverStandardProperties has order 2 and refers to
            // labelProductPicture with order 1.
            const XmlElement* sibling = control->parent->Child("SubControl", reference);
            ASSERT_NE(sibling, nullptr) << control->Attribute("Name") << " " << key << " " << reference;
            EXPECT_LT(std::stoi(sibling->Attribute("LayoutOrder")),
                      std::stoi(control->Attribute("LayoutOrder")))
                << control->Attribute("Name") << " refers to " << reference;
        }
}

} // namespace
