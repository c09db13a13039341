/*
 * Passes each settings-file call unchanged to the owned proxy and returns its result as is, adding
 * no checks, caching or state of its own. Callers first Load the library from a folder, then Open
 * a file to get a handle, read and write through that handle, Write it and Close it, and finally
 * Unload.
 */
#include "framework/application/LIniFileManager.h"

namespace Orvo
{

HRESULT LIniFileManager::Load(const StringW& folder)
{
    return m_proxy.Load(folder);
}

HRESULT LIniFileManager::Unload()
{
    return m_proxy.Unload();
}

HRESULT LIniFileManager::Open(const StringW& path, const StringW& version, const StringW& product,
                              std::int32_t& handle)
{
    // The handle is an out parameter filled by the proxy, and every later call on that file passes
    // it back.
    return m_proxy.Open(path, version, product, handle);
}

HRESULT LIniFileManager::Write(std::int32_t handle)
{
    return m_proxy.Write(handle);
}

bool LIniFileManager::NodeExists(std::int32_t handle, const StringW& key)
{
    // This one answers with a bool rather than an HRESULT, so callers get only yes or no.
    return m_proxy.NodeExists(handle, key);
}

HRESULT LIniFileManager::Close(std::int32_t handle, std::int32_t flag)
{
    // flag is passed through untouched, and its meaning belongs to the proxy.
    return m_proxy.Close(handle, flag);
}

HRESULT LIniFileManager::GetInt(std::int32_t handle, const StringW& key, std::int32_t defaultValue,
                                std::int32_t& value)
{
    return m_proxy.GetInt(handle, key, defaultValue, value);
}

HRESULT LIniFileManager::SetInt(std::int32_t handle, const StringW& key, std::int32_t value)
{
    return m_proxy.SetInt(handle, key, value);
}

HRESULT LIniFileManager::GetString(std::int32_t handle, const StringW& key, const StringW& defaultText,
                                   StringW& text)
{
    return m_proxy.GetString(handle, key, defaultText, text);
}

HRESULT LIniFileManager::SetString(std::int32_t handle, const StringW& key, const StringW& text)
{
    return m_proxy.SetString(handle, key, text);
}

HRESULT LIniFileManager::GetKeyCount(std::int32_t handle, const StringW& key, std::int32_t& count)
{
    return m_proxy.GetKeyCount(handle, key, count);
}

HRESULT LIniFileManager::GetKeyNameAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                      StringW& text)
{
    return m_proxy.GetKeyNameAt(handle, key, index, text);
}

HRESULT LIniFileManager::GetArrayCount(std::int32_t handle, const StringW& key, std::int32_t& count)
{
    return m_proxy.GetArrayCount(handle, key, count);
}

HRESULT LIniFileManager::SetArrayCount(std::int32_t handle, const StringW& key, std::int32_t count)
{
    // Index bounds and counts for the key and array calls are left to the proxy; nothing is
    // checked here.
    return m_proxy.SetArrayCount(handle, key, count);
}

HRESULT LIniFileManager::GetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                        StringW& text)
{
    return m_proxy.GetArrayItemAt(handle, key, index, text);
}

HRESULT LIniFileManager::SetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                        const StringW& text)
{
    return m_proxy.SetArrayItemAt(handle, key, index, text);
}

HRESULT LIniFileManager::RemoveArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index)
{
    return m_proxy.RemoveArrayItemAt(handle, key, index);
}

} // namespace Orvo
