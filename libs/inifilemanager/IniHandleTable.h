#pragma once

#include "libs/inifilemanager/IniFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Ini
{

// The files opened through the library, by handle. Handles are never 0 or negative and are not
// given twice while the library stays loaded, so a stale handle is recognised and refused instead
// of reaching another file. Owned by the library for its whole load; callers serialise access.
class IniHandleTable
{
public:
    std::int32_t Open(const std::string& path, std::string version, std::string product,
                      std::int32_t& handle);
    // Null for a handle never given or already closed.
    IniFile* Find(std::int32_t handle);
    bool Close(std::int32_t handle);

private:
    std::map<std::int32_t, std::unique_ptr<IniFile>> m_files;
    std::int32_t m_lastHandle = 0;
};

} // namespace Ini
