#pragma once

#include <string>

namespace Orvo
{

class LControl;

// Where the dump places each control: in its parent's client coordinates (what a skin says), or
// in its top-level window's (where a click lands).
enum class DumpPlace
{
    InParent,
    InWindow,
};

// One line per control of a tree, indented two spaces per level: name, class, rectangle, visible
// (in tree) and enabled, the look slot shown and the label. Layout tests compare it with expected
// files, and skin authors read it to see where their controls land.
std::string DumpControlTree(const LControl& root, DumpPlace place = DumpPlace::InParent);

} // namespace Orvo
