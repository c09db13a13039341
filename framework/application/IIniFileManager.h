#pragma once

#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The program's access to its INI settings files, through the driver package's settings-file
// library. Texts are wide; a file handle is the library's 32-bit integer, 0 meaning not open.
// Every operation but Load and Unload gives E_FAIL when no library is loaded, after setting its
// outputs to their prepared values (the default, 0 or an empty text).
class IIniFileManager
{
public:
    virtual ~IIniFileManager() = default;

    // S_FALSE when already loaded; E_FAIL when the library is missing or lacks an entry point.
    virtual HRESULT Load(const StringW& folder) = 0;
    // S_FALSE when nothing is loaded.
    virtual HRESULT Unload() = 0;
    virtual HRESULT Open(const StringW& path, const StringW& version, const StringW& product,
                         std::int32_t& handle) = 0;
    virtual HRESULT Write(std::int32_t handle) = 0;
    virtual bool NodeExists(std::int32_t handle, const StringW& key) = 0;
    virtual HRESULT Close(std::int32_t handle, std::int32_t flag) = 0;
    virtual HRESULT GetInt(std::int32_t handle, const StringW& key, std::int32_t defaultValue,
                           std::int32_t& value) = 0;
    virtual HRESULT SetInt(std::int32_t handle, const StringW& key, std::int32_t value) = 0;
    virtual HRESULT GetString(std::int32_t handle, const StringW& key, const StringW& defaultText,
                              StringW& text) = 0;
    virtual HRESULT SetString(std::int32_t handle, const StringW& key, const StringW& text) = 0;
    virtual HRESULT GetKeyCount(std::int32_t handle, const StringW& key, std::int32_t& count) = 0;
    virtual HRESULT GetKeyNameAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                 StringW& text) = 0;
    virtual HRESULT GetArrayCount(std::int32_t handle, const StringW& key, std::int32_t& count) = 0;
    virtual HRESULT SetArrayCount(std::int32_t handle, const StringW& key, std::int32_t count) = 0;
    virtual HRESULT GetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                   StringW& text) = 0;
    virtual HRESULT SetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                   const StringW& text) = 0;
    virtual HRESULT RemoveArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index) = 0;
};

} // namespace Orvo
