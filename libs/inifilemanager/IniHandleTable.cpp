/*
 * Owns the open IniFile objects by handle, each created at an absolute path that has passed
 * IniFile::CheckPath.
 */
#include "libs/inifilemanager/IniHandleTable.h"

#include "libs/inifilemanager/IniFileManager.h"

#include <filesystem>
#include <limits>

namespace Ini
{

std::int32_t IniHandleTable::Open(const std::string& path, std::string version, std::string product,
                                  std::int32_t& handle)
{
    // Fixed now, so that a later change of the working directory does not move the file.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error)
        return INIFILE_E_FAIL;
    if (const std::int32_t result = IniFile::CheckPath(absolute); result != INIFILE_S_OK)
        return result;
    // Handles only ever increase and are never reused, so once the largest int32_t has been handed
    // out, every later open fails.
    if (m_lastHandle == std::numeric_limits<std::int32_t>::max())
        return INIFILE_E_FAIL;
    handle = ++m_lastHandle;
    m_files.emplace(handle, std::make_unique<IniFile>(absolute, std::move(version), std::move(product)));
    return INIFILE_S_OK;
}

IniFile* IniHandleTable::Find(std::int32_t handle)
{
    const auto found = m_files.find(handle);
    // The pointer stays valid until Close is called for that handle.
    return found == m_files.end() ? nullptr : found->second.get();
}

bool IniHandleTable::Close(std::int32_t handle)
{
    // Erasing the entry destroys its IniFile; a handle not in the table gives false.
    return m_files.erase(handle) != 0;
}

} // namespace Ini
