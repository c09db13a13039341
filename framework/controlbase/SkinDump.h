#pragma once

#include <string>

namespace Orvo
{

class LControlFactory;

// The canonical text form of everything a control factory has read: colorizers, parts, looks,
// look lists, the skins with their control-descriptor trees, the font translations and the
// string tables. One record per line, names sorted, numbers in their shortest exact form, so
// that two dumps compare with diff. The format is described in docs/skincheck.md.
std::string DumpSkin(const LControlFactory& factory);

} // namespace Orvo
