/*
 * Parses the panel's control-tree dump into a flat list of controls with slash-joined paths.
 * Indentation of two spaces per level gives the depth. A stack of the innermost control at each
 * depth supplies the parent path, and lets hidden or disabled states pass down to children.
 * Lookups then match on path suffixes or direct children.
 */
#include "tests/app/model/PanelSnapshot.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace Orvo::Test
{

namespace
{

// "  name Class x,y wxh visible enabled look=0 label="text"" from the tree dump.
const std::regex& LinePattern()
{
    static const std::regex pattern(
        R"re(^( *)(\S+) (\S+) (-?[\d.e+-]+),(-?[\d.e+-]+) ([\d.e+-]+)x([\d.e+-]+) (visible|hidden) (enabled|disabled) look=-?\d+( label="(.*)")?( \(stand-in\))?$)re");
    return pattern;
}

bool EndsWithName(const std::string& path, const std::string& name)
{
    // The name must match the whole path or a whole trailing segment. For example,
    // "a/comboBoxSampleRate/listBox" matches "comboBoxSampleRate/listBox", but "a/xlistBox" does
    // not match "listBox".
    return path == name ||
           (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            path[path.size() - name.size() - 1] == '/');
}

} // namespace

std::optional<PanelSnapshot> PanelSnapshot::Read(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

std::optional<PanelSnapshot> PanelSnapshot::Parse(const std::string& text)
{
    PanelSnapshot snapshot;
    snapshot.m_text = text;
    // Per depth: the innermost control seen at that depth.
    struct Level
    {
        std::string path;
        bool shown = true;
        bool enabled = true;
    };
    std::vector<Level> levels;
    std::istringstream lines(text);
    std::string line;
    // Lines that do not match the pattern are skipped rather than rejected.
    while (std::getline(lines, line))
    {
        if (line.rfind("focus ", 0) == 0)
        {
            // Only the first window's tree counts: the panel's main window.
            if (!snapshot.m_controls.empty())
                break;
            snapshot.m_focus = line.substr(6);
            continue;
        }
        std::smatch match;
        if (!std::regex_match(line, match, LinePattern()))
            continue;
        const std::size_t depth = match[1].length() / 2;
        // Indentation may deepen by only one level per line. A jump of two or more makes the whole
        // dump unreadable.
        if (depth > levels.size())
            return std::nullopt;
        // Shrinking the stack drops the deeper levels that were left by the previous branch.
        levels.resize(depth);
        Control control;
        const Level* parent = depth > 0 ? &levels[depth - 1] : nullptr;
        control.path = parent != nullptr ? parent->path + "/" + match[2].str() : match[2].str();
        control.className = match[3];
        control.x = std::stod(match[4]);
        control.y = std::stod(match[5]);
        control.width = std::stod(match[6]);
        control.height = std::stod(match[7]);
        // A control counts as shown or enabled only if its parent does too. This holds all the way
        // up, since the parent's own flags were combined the same way.
        control.shown = match[8] == "visible" && (parent == nullptr || parent->shown);
        control.enabled = match[9] == "enabled" && (parent == nullptr || parent->enabled);
        if (match[10].matched)
            control.text = match[11];
        levels.push_back({control.path, control.shown, control.enabled});
        snapshot.m_controls.push_back(std::move(control));
    }
    if (snapshot.m_controls.empty())
        return std::nullopt;
    return snapshot;
}

const PanelSnapshot::Control* PanelSnapshot::Find(const std::string& name) const
{
    for (const Control& control : m_controls)
    {
        if (EndsWithName(control.path, name))
            return &control;
    }
    return nullptr;
}

std::vector<const PanelSnapshot::Control*> PanelSnapshot::ChildrenOf(const Control& parent) const
{
    std::vector<const Control*> children;
    const std::string prefix = parent.path + "/";
    for (const Control& control : m_controls)
    {
        // Only a path with no further slash after the parent's prefix counts, which excludes
        // grandchildren.
        if (control.path.rfind(prefix, 0) == 0 && control.path.find('/', prefix.size()) == std::string::npos)
            children.push_back(&control);
    }
    return children;
}

} // namespace Orvo::Test
