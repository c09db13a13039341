#pragma once

#include "framework/platform/DynamicLibrary.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"
#include "libs/inifilemanager/IniFileManager.h"

#include <cstdint>

namespace Orvo
{

// Loads the settings-file library "IniFileManager.so", resolves its fifteen entry points and
// forwards each settings operation to it, converting wide texts to UTF-8 and back. An entry point
// the library lacks behaves as if no library were loaded. Owned by LIniFileManager; destroying it
// unloads the library.
class CIniFileManagerProxy
{
public:
    static constexpr const char* LibraryFileName = "IniFileManager.so";
    // Texts are read through a buffer of this size first; longer texts keep their first
    // TextBufferSize - 1 bytes.
    static constexpr std::int32_t TextBufferSize = 1024;

    CIniFileManagerProxy() = default;
    CIniFileManagerProxy(const CIniFileManagerProxy&) = delete;
    CIniFileManagerProxy& operator=(const CIniFileManagerProxy&) = delete;

    HRESULT Load(const StringW& folder);
    HRESULT Unload();
    HRESULT Open(const StringW& path, const StringW& version, const StringW& product, std::int32_t& handle);
    HRESULT Write(std::int32_t handle);
    bool NodeExists(std::int32_t handle, const StringW& key);
    HRESULT Close(std::int32_t handle, std::int32_t flag);
    HRESULT GetInt(std::int32_t handle, const StringW& key, std::int32_t defaultValue, std::int32_t& value);
    HRESULT SetInt(std::int32_t handle, const StringW& key, std::int32_t value);
    HRESULT GetString(std::int32_t handle, const StringW& key, const StringW& defaultText, StringW& text);
    HRESULT SetString(std::int32_t handle, const StringW& key, const StringW& text);
    HRESULT GetKeyCount(std::int32_t handle, const StringW& key, std::int32_t& count);
    HRESULT GetKeyNameAt(std::int32_t handle, const StringW& key, std::int32_t index, StringW& text);
    HRESULT GetArrayCount(std::int32_t handle, const StringW& key, std::int32_t& count);
    HRESULT SetArrayCount(std::int32_t handle, const StringW& key, std::int32_t count);
    HRESULT GetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index, StringW& text);
    HRESULT SetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index, const StringW& text);
    HRESULT RemoveArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index);

private:
    // Calls an entry point with a buffer for the text it returns and applies the size protocol.
    template <class Read> static HRESULT ReadText(Read read, StringW& text);
    void ClearEntryPoints();

    decltype(::OpenIniFile)* m_openIniFile = nullptr;
    decltype(::WriteIniFile)* m_writeIniFile = nullptr;
    decltype(::CloseIniFile)* m_closeIniFile = nullptr;
    decltype(::DoesNodeExist)* m_doesNodeExist = nullptr;
    decltype(::GetIniValueInt)* m_getIniValueInt = nullptr;
    decltype(::SetIniValueInt)* m_setIniValueInt = nullptr;
    decltype(::GetIniValueStr)* m_getIniValueStr = nullptr;
    decltype(::SetIniValueStr)* m_setIniValueStr = nullptr;
    decltype(::GetKeyCount)* m_getKeyCount = nullptr;
    decltype(::GetKeyNameAt)* m_getKeyNameAt = nullptr;
    decltype(::GetArrayCount)* m_getArrayCount = nullptr;
    decltype(::SetArrayCount)* m_setArrayCount = nullptr;
    decltype(::GetArrayItemAt)* m_getArrayItemAt = nullptr;
    decltype(::SetArrayItemAt)* m_setArrayItemAt = nullptr;
    decltype(::RemoveArrayItemAt)* m_removeArrayItemAt = nullptr;
    Platform::DynamicLibrary m_library;
};

} // namespace Orvo
