#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Orvo::Test
{

// What the running panel shows, read from the control-tree file it keeps for tests
// (ORVO_TREE_DUMP): each control's place in the window, whether it is shown and enabled, and its
// text. Controls are found by name, or by "parent/name" where a name repeats.
class PanelSnapshot
{
public:
    struct Control
    {
        std::string path;
        std::string className;
        // In the window's client area.
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool shown = false;
        bool enabled = false;
        std::optional<std::string> text;
    };

    // Empty when the file is missing or holds no tree.
    static std::optional<PanelSnapshot> Read(const std::string& path);
    static std::optional<PanelSnapshot> Parse(const std::string& text);

    // The control whose path ends with the name ("comboBoxSampleRate/listBox" or "labelValue").
    const Control* Find(const std::string& name) const;
    // The controls directly below a control, in creation order.
    std::vector<const Control*> ChildrenOf(const Control& parent) const;
    const std::string& GetFocus() const { return m_focus; }
    const std::string& GetText() const { return m_text; }

private:
    std::vector<Control> m_controls;
    std::string m_focus;
    std::string m_text;
};

} // namespace Orvo::Test
