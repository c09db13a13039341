#pragma once

#include <string>

namespace Orvo
{

class LControl;

// One line per control of a tree, indented two spaces per level: name, class, rectangle in its
// parent's client coordinates, visible (in tree) and enabled, the look slot shown and the label.
// Layout tests compare it with expected files, and skin authors read it to see where their
// controls land.
std::string DumpControlTree(const LControl& root);

} // namespace Orvo
