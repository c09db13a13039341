#pragma once

#include "framework/application/VersionRecord.h"

namespace Tavik
{

// The control panel's version record, compiled from the build's project version.
const Orvo::VersionRecord& ProgramVersionRecord();

} // namespace Tavik
