/*
 * Writes everything a control factory holds as indented text records through DumpWriter, which
 * tracks only whether the next value needs a leading space. DumpSkin writes a header and counts,
 * then colorizers, parts, looks and look lists, then each skin root with its control tree, then
 * font translations and string tables. Skins refer to their look list by name, so DumpSkin first
 * maps each look-list object to its name and DumpControl looks the skin's list up there. Nested
 * records indent two spaces per depth, and DumpControl recurses into children one level deeper.
 */
#include "framework/controlbase/SkinDump.h"

#include "framework/controlbase/LColorizer.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LDockedPart.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/controlbase/LSkinDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/LVisualPartDescriptor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace Orvo
{

namespace
{

// Accumulates the dump in m_text; m_needSpace says whether the next value written through Separate
// must be preceded by a space.
class DumpWriter
{
public:
    // Starts a record line at the given depth.
    DumpWriter& Line(int depth, std::string_view keyword)
    {
        // Records are separated by newlines rather than ended by them, so the text does not start
        // with an empty line; Take adds the final newline.
        if (!m_text.empty())
            m_text += '\n';
        m_text.append(static_cast<std::size_t>(depth) * 2, ' ');
        m_text += keyword;
        // The keyword is followed by a space before its first value.
        m_needSpace = true;
        return *this;
    }

    DumpWriter& Word(std::string_view word)
    {
        Separate();
        m_text += word;
        return *this;
    }

    // Text glued to what precedes and follows it.
    DumpWriter& Raw(std::string_view text)
    {
        // Clears m_needSpace so the next value follows with no space: Number(2).Raw("x").Number(3)
        // writes "2x3".
        m_text += text;
        m_needSpace = false;
        return *this;
    }

    // A relative part and a signed pixel offset: "1-16", "0+4".
    DumpWriter& RelAbs(float relative, std::int32_t absolute)
    {
        Number(relative);
        // A negative offset brings its own minus sign, so only a non-negative one needs "+".
        if (absolute >= 0)
            Raw("+");
        // Needed when absolute is negative, since Raw was not called and Number would otherwise
        // put a space between "1" and "-16".
        m_needSpace = false;
        return Number(absolute);
    }

    // A field: " key=" then the value written by the next call.
    DumpWriter& Key(std::string_view key)
    {
        // Writes its space directly rather than through Separate, and Raw then glues the value to
        // "=": Line(0, "part").Quoted("a").Key("size").Number(16) gives part "a" size=16.
        m_text += ' ';
        m_text += key;
        Raw("=");
        return *this;
    }

    DumpWriter& Quoted(const StringW& text)
    {
        // Escaping works on UTF-8 bytes; bytes of 0x80 and above, the pieces of multi-byte
        // characters, fall to the default case and are copied unchanged.
        const StringU8 utf8 = text.Convert();
        Separate();
        m_text += '"';
        for (std::int32_t i = 0; i < utf8.GetLength(); ++i)
        {
            const char c = utf8.GetData()[i];
            switch (c)
            {
            case '"':
                m_text += "\\\"";
                break;
            case '\\':
                m_text += "\\\\";
                break;
            case '\n':
                m_text += "\\n";
                break;
            case '\r':
                m_text += "\\r";
                break;
            case '\t':
                m_text += "\\t";
                break;
            default:
                // Other control bytes and DEL become \x with two hex digits, so byte 0x01 is
                // written \x01 and each record stays on one line.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
                    m_text += escaped;
                }
                else
                    m_text += c;
            }
        }
        m_text += '"';
        return *this;
    }

    // The shortest text that reads back as the same number.
    template <class T> DumpWriter& Number(T value)
    {
        Separate();
        char digits[64];
        // Integers come out in plain decimal; 64 characters hold the shortest form of any float or
        // double.
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        m_text.append(digits, result.ptr);
        return *this;
    }

    DumpWriter& Bool(bool value)
    {
        Separate();
        m_text += value ? "true" : "false";
        return *this;
    }

    DumpWriter& Color(const ColorF& color)
    {
        // Each component is clamped to 0..1, scaled to 255 and rounded: 0.5 gives 127.5, rounded
        // to 128, hex 80.
        const auto byte = [](float component)
        { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(component, 0.0f), 1.0f) * 255.0f)); };
        Separate();
        char hex[16];
        // The order is alpha, red, green, blue, so opaque-red components with alpha 0.5 are
        // written 80FF0000.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(color.alpha), byte(color.red),
                      byte(color.green), byte(color.blue));
        m_text += hex;
        return *this;
    }

    DumpWriter& Image(const ImageReference& image)
    {
        // Written as "file"@x,y,WxH, for example "a.png"@0,16,32x32, with no spaces after the
        // quoted name.
        Quoted(image.file).Raw("@");
        Number(image.x).Raw(",");
        Number(image.y).Raw(",");
        Number(image.width).Raw("x");
        return Number(image.height);
    }

    std::string Take()
    {
        // Moves the text out, so Take is the writer's last call.
        m_text += '\n';
        return std::move(m_text);
    }

private:
    // Values that follow one another are separated by one space.
    void Separate()
    {
        if (m_needSpace)
            m_text += ' ';
        m_needSpace = true;
    }

    std::string m_text;
    bool m_needSpace = false;
};

template <class T> StringW NameOf(const RCPtr<T>& object)
{
    // A missing object dumps as an empty quoted name rather than being skipped.
    return object ? object->name : StringW();
}

void DumpColorizer(DumpWriter& out, const LColorizer& colorizer)
{
    // Indexed by the enum's value, so these words must follow the order of LColorizer::Kind; the
    // same holds for every keyword array below.
    static constexpr std::string_view kinds[] = {"solid", "linear", "radial"};
    out.Line(0, "colorizer").Quoted(colorizer.name).Word(kinds[static_cast<int>(colorizer.kind)]);
    out.Key("color").Color(colorizer.color);
    // A solid colorizer has only its colour; gradients add the end colour and the start and end
    // points.
    if (colorizer.kind == LColorizer::Kind::Solid)
        return;
    out.Key("end-color").Color(colorizer.endColor);
    out.Key("start").Number(colorizer.gradientStartX).Raw(",").Number(colorizer.gradientStartY);
    out.Key("end").Number(colorizer.gradientEndX).Raw(",").Number(colorizer.gradientEndY);
}

void DumpPart(DumpWriter& out, const LVisualPartDescriptor& part)
{
    static constexpr std::string_view resizeTypes[] = {"stretch", "tile", "center"};
    out.Line(0, "part").Quoted(part.name);
    out.Key("size").Number(part.width).Raw("x").Number(part.height);
    out.Key("resize").Word(resizeTypes[static_cast<int>(part.resizeType)]);
    // Image and mask appear only when set; alpha is always written.
    if (!part.image.IsEmpty())
        out.Key("image").Image(part.image);
    if (part.colorizer)
        out.Key("colorizer").Quoted(part.colorizer->name);
    out.Key("alpha").Number(part.alphaModifier);
    if (!part.mask.IsEmpty())
        out.Key("mask").Image(part.mask);
}

void DumpDocking(DumpWriter& out, std::string_view keyword, const LDockedPart& docked)
{
    const DockingRecord& docking = docked.docking;
    out.Line(1, keyword).Quoted(NameOf(docked.part));
    // Only edges whose bits are set in edges are written, and width and height only when flagged,
    // so an unset field is absent rather than shown as zero.
    if (docking.edges & DockingRecord::EdgeLeft)
        out.Key("left").Number(docking.left);
    if (docking.edges & DockingRecord::EdgeTop)
        out.Key("top").Number(docking.top);
    if (docking.edges & DockingRecord::EdgeRight)
        out.Key("right").Number(docking.right);
    if (docking.edges & DockingRecord::EdgeBottom)
        out.Key("bottom").Number(docking.bottom);
    if (docking.hasWidth)
        out.Key("width").Number(docking.width);
    if (docking.hasHeight)
        out.Key("height").Number(docking.height);
}

void DumpLook(DumpWriter& out, const LLookDescriptor& look)
{
    out.Line(0, "look").Quoted(look.name);
    if (look.clientPart)
        DumpDocking(out, "client", *look.clientPart);
    for (const LDockedPart* part : look.nonClientParts)
        DumpDocking(out, "nonclient", *part);
    if (!look.hasTextProperties)
        return;
    const TextProperties& text = look.text;
    out.Line(1, "text");
    // Each edge is a relative part and a pixel offset, such as left=0+4 or right=1-16.
    out.Key("left").RelAbs(text.leftRel, text.leftAbs);
    out.Key("right").RelAbs(text.rightRel, text.rightAbs);
    out.Key("top").RelAbs(text.topRel, text.topAbs);
    out.Key("bottom").RelAbs(text.bottomRel, text.bottomAbs);
    out.Key("align").Number(text.hAlign).Raw("/").Number(text.vAlign);
    out.Key("foreground").Quoted(NameOf(text.foregroundPart));
}

void DumpLookList(DumpWriter& out, const StringW& name, const LLookList& list)
{
    // Example: three slots with the second empty write looklist "n" slots=3, then slot 0 "a", slot
    // 1 -, slot 2 "c", each indented one level.
    out.Line(0, "looklist").Quoted(name).Key("slots").Number(list.GetCount());
    for (std::int32_t i = 0; i < list.GetCount(); ++i)
    {
        out.Line(1, "slot").Number(i);
        if (list[i] != nullptr)
            out.Quoted(list[i]->name);
        else
            out.Word("-");
    }
}

void DumpSkinDescriptor(DumpWriter& out, int depth, const LSkinDescriptor& skin, const StringW& lookListName)
{
    out.Line(depth, "skin").Quoted(skin.name);
    // A skin without a look list writes -; one whose list is not among the factory's lists writes
    // an empty quoted name, as the caller then passes an empty string.
    out.Key("looklist");
    if (skin.lookList)
        out.Quoted(lookListName);
    else
        out.Word("-");
    out.Key("font").Quoted(skin.fontName);
    out.Key("size").Number(skin.fontSize);
    out.Key("style").Number(skin.fontStyle);
    out.Key("inherit").Bool(skin.fontInheritsFromParent);
    out.Key("relative").Bool(skin.fontSizeIsRelative);
}

void DumpLayout(DumpWriter& out, int depth, const LLayoutDescriptor& layout)
{
    static constexpr std::string_view overflows[] = {"clip", "expand", "wrap"};
    static constexpr std::string_view positionReferences[] = {"parent", "client", "sibling"};
    static constexpr std::string_view sizeReferences[] = {"parent", "client", "self", "sibling"};
    out.Line(depth, "layout");
    out.Key("order").Number(layout.layoutOrder);
    out.Key("z").Number(layout.zOrder);
    out.Key("tab").Number(layout.tabStop);
    out.Key("visible").Bool(layout.visible);
    out.Key("enabled").Bool(layout.enabled);
    out.Key("clip").Bool(layout.clipToParent);
    out.Key("docked-x").Bool(layout.dockedX);
    out.Key("docked-y").Bool(layout.dockedY);
    // Each table binds references to the layout's fields so both axes share one loop body; a
    // sibling's name follows the ref word only when the reference is Sibling.
    const struct
    {
        std::string_view keyword;
        const AxisPosition& position;
    } positions[] = {{"x-position", layout.positionX}, {"y-position", layout.positionY}};
    for (const auto& [keyword, position] : positions)
    {
        out.Line(depth + 1, keyword).Key("anchor").Number(position.anchor);
        out.Key("ref").Word(positionReferences[static_cast<int>(position.reference)]);
        if (position.reference == PositionReference::Sibling)
            out.Quoted(position.referenceName);
        out.Key("rel").Number(position.relative).Key("abs").Number(position.absolute);
    }
    const struct
    {
        std::string_view keyword;
        const AxisSize& size;
    } sizes[] = {{"x-size", layout.sizeX}, {"y-size", layout.sizeY}};
    for (const auto& [keyword, size] : sizes)
    {
        out.Line(depth + 1, keyword).Key("ref").Word(sizeReferences[static_cast<int>(size.reference)]);
        if (size.reference == SizeReference::Sibling)
            out.Quoted(size.referenceName);
        out.Key("rel").Number(size.relative).Key("abs").Number(size.absolute);
    }
    const struct
    {
        std::string_view keyword;
        const AxisLimit& limit;
    } limits[] = {
        {"x-min", layout.minX}, {"y-min", layout.minY}, {"x-max", layout.maxX}, {"y-max", layout.maxY}};
    for (const auto& [keyword, limit] : limits)
    {
        // A limit refers either to a named control, written quoted, or to the control itself,
        // written self.
        out.Line(depth + 1, keyword).Key("ref");
        if (limit.refersToControl)
            out.Quoted(limit.referenceName);
        else
            out.Word("self");
        out.Key("rel").Number(limit.relative).Key("abs").Number(limit.absolute);
    }
    out.Line(depth + 1, "text").Key("decoration").Quoted(layout.textDecoration);
    out.Key("overflow-x").Word(overflows[static_cast<int>(layout.textOverflowX)]);
    out.Key("overflow-y").Word(overflows[static_cast<int>(layout.textOverflowY)]);
}

// The names of the factory's look lists by object, so a skin can say which list it uses; looked
// up once rather than searched for every control.
using LookListNames = std::map<const LLookList*, StringW>;

void DumpControl(DumpWriter& out, const LookListNames& lookListNames, int depth,
                 const LControlDescriptor& control)
{
    out.Line(depth, "control").Quoted(control.name).Key("class").Quoted(control.className);
    if (control.skin)
    {
        // Looked up by object, so a name is found only when the skin holds the same list object
        // the factory holds.
        const auto name = lookListNames.find(control.skin->lookList.Get());
        DumpSkinDescriptor(out, depth + 1, *control.skin,
                           name != lookListNames.end() ? name->second : StringW());
    }
    if (control.layout)
        DumpLayout(out, depth + 1, *control.layout);
    if (control.createParameters)
        for (const auto& [key, value] : control.createParameters->GetEntries())
            out.Line(depth + 1, "param").Quoted(key).Quoted(value);
    // Children follow their parent's own records one depth deeper, so the indentation shows the
    // tree.
    for (const LControlDescriptor* child : control.children)
        DumpControl(out, lookListNames, depth + 1, *child);
}

} // namespace

std::string DumpSkin(const LControlFactory& factory)
{
    DumpWriter out;
    out.Line(0, "skindump").Number(1);
    out.Line(0, "application").Quoted(factory.GetApplicationName());
    char locale[16];
    // The locale is written in hex with at least four digits.
    std::snprintf(locale, sizeof locale, "0x%04X", static_cast<unsigned>(factory.GetLocale()));
    out.Line(0, "locale").Word(locale);
    out.Line(0, "base").Quoted(factory.GetBaseLocation());
    out.Line(0, "counts").Key("colorizers").Number(factory.GetColorizers().size());
    out.Key("parts").Number(factory.GetParts().size());
    out.Key("looks").Number(factory.GetLooks().size());
    out.Key("looklists").Number(factory.GetLookLists().size());
    out.Key("skins").Number(factory.GetSkinCount());
    out.Key("stringtables").Number(factory.GetStringTables().size());
    for (const auto& [name, colorizer] : factory.GetColorizers())
        DumpColorizer(out, *colorizer);
    for (const auto& [name, part] : factory.GetParts())
        DumpPart(out, *part);
    for (const auto& [name, look] : factory.GetLooks())
        DumpLook(out, *look);
    for (const auto& [name, list] : factory.GetLookLists())
        DumpLookList(out, name, *list);
    // Built before any skin is written, since DumpControl needs it for every skin's look list.
    LookListNames lookListNames;
    for (const auto& [name, list] : factory.GetLookLists())
        lookListNames.emplace(list.Get(), name);
    for (std::int32_t i = 0; i < factory.GetSkinCount(); ++i)
    {
        const RCPtr<LControlDescriptor> root = factory.GetSkin(i);
        out.Line(0, "skinroot").Number(i);
        // Marks the skin the factory currently uses; the others carry only their index.
        if (i == factory.GetCurrentSkinIndex())
            out.Word("current");
        DumpControl(out, lookListNames, 1, *root);
    }
    for (const auto& [name, translation] : factory.GetFontTranslations())
        out.Line(0, "font-translation").Quoted(name).Quoted(translation);
    for (const auto& [id, table] : factory.GetStringTables())
    {
        // Each table's entry count precedes its strings.
        out.Line(0, "stringtable").Quoted(id).Key("strings").Number(table->GetEntries().size());
        for (const auto& [key, value] : table->GetEntries())
            out.Line(1, "string").Quoted(key).Quoted(value);
    }
    return out.Take();
}

} // namespace Orvo
