/*
 * Loads a settings library from a folder and looks up its entry points by name. Each public
 * operation converts its wide arguments to UTF-8 and calls the matching entry point, returning
 * E_FAIL when that entry point was not resolved. Texts coming back are read by ReadText, which
 * tries a fixed stack buffer first and, if the library asks for more room, a heap buffer of the
 * size it reports. Load must come before any other call. Unload clears every entry point before
 * closing the library.
 */
#include "framework/application/CIniFileManagerProxy.h"

#include <algorithm>
#include <vector>

namespace Orvo
{

namespace
{

// A null entry point yields E_FAIL without a call. The arguments are passed on by value, so
// callers' temporary UTF-8 buffers must outlive the whole call expression, as they do when built
// within it.
template <class Entry, class... Args> HRESULT Forward(Entry* entry, Args... args)
{
    return entry ? entry(args...) : E_FAIL;
}

} // namespace

HRESULT CIniFileManagerProxy::Load(const StringW& folder)
{
    // A second Load while the library is open returns S_FALSE and leaves the entry points already
    // resolved in place.
    if (m_library.IsOpen())
        return S_FALSE;
    StringW path(folder);
    // Adds a '/' unless the folder is empty or already ends with one: "/opt/app" becomes
    // "/opt/app/IniFileManager.so", and an empty folder gives the bare file name.
    if (!folder.IsEmpty() && folder.GetData()[folder.GetLength() - 1] != L'/')
        path += L"/";
    path += StringW(LibraryFileName);
    if (!m_library.Open(StringU8(path).GetData()))
        return E_FAIL;
    // Each lookup is typed from the library header's own declaration, so a resolved pointer has
    // exactly the signature the forwarding calls expect.
    m_openIniFile = m_library.FunctionNamed<decltype(::OpenIniFile)>("OpenIniFile");
    m_writeIniFile = m_library.FunctionNamed<decltype(::WriteIniFile)>("WriteIniFile");
    m_closeIniFile = m_library.FunctionNamed<decltype(::CloseIniFile)>("CloseIniFile");
    m_doesNodeExist = m_library.FunctionNamed<decltype(::DoesNodeExist)>("DoesNodeExist");
    m_getIniValueInt = m_library.FunctionNamed<decltype(::GetIniValueInt)>("GetIniValueInt");
    m_setIniValueInt = m_library.FunctionNamed<decltype(::SetIniValueInt)>("SetIniValueInt");
    m_getIniValueStr = m_library.FunctionNamed<decltype(::GetIniValueStr)>("GetIniValueStr");
    m_setIniValueStr = m_library.FunctionNamed<decltype(::SetIniValueStr)>("SetIniValueStr");
    m_getKeyCount = m_library.FunctionNamed<decltype(::GetKeyCount)>("GetKeyCount");
    m_getKeyNameAt = m_library.FunctionNamed<decltype(::GetKeyNameAt)>("GetKeyNameAt");
    m_getArrayCount = m_library.FunctionNamed<decltype(::GetArrayCount)>("GetArrayCount");
    m_setArrayCount = m_library.FunctionNamed<decltype(::SetArrayCount)>("SetArrayCount");
    m_getArrayItemAt = m_library.FunctionNamed<decltype(::GetArrayItemAt)>("GetArrayItemAt");
    m_setArrayItemAt = m_library.FunctionNamed<decltype(::SetArrayItemAt)>("SetArrayItemAt");
    m_removeArrayItemAt = m_library.FunctionNamed<decltype(::RemoveArrayItemAt)>("RemoveArrayItemAt");
    // Any name that was not found stays null, which makes its operations return E_FAIL through
    // Forward while the resolved ones keep working.
    const bool complete = m_openIniFile && m_writeIniFile && m_closeIniFile && m_doesNodeExist &&
                          m_getIniValueInt && m_setIniValueInt && m_getIniValueStr && m_setIniValueStr &&
                          m_getKeyCount && m_getKeyNameAt && m_getArrayCount && m_setArrayCount &&
                          m_getArrayItemAt && m_setArrayItemAt && m_removeArrayItemAt;
    return complete ? S_OK : E_FAIL;
}

HRESULT CIniFileManagerProxy::Unload()
{
    // Unloading when nothing is loaded is reported as S_FALSE and changes nothing.
    if (!m_library.IsOpen())
        return S_FALSE;
    // The pointers are cleared before Close, so none can point into a library that is no longer
    // loaded.
    ClearEntryPoints();
    m_library.Close();
    return S_OK;
}

void CIniFileManagerProxy::ClearEntryPoints()
{
    m_openIniFile = nullptr;
    m_writeIniFile = nullptr;
    m_closeIniFile = nullptr;
    m_doesNodeExist = nullptr;
    m_getIniValueInt = nullptr;
    m_setIniValueInt = nullptr;
    m_getIniValueStr = nullptr;
    m_setIniValueStr = nullptr;
    m_getKeyCount = nullptr;
    m_getKeyNameAt = nullptr;
    m_getArrayCount = nullptr;
    m_setArrayCount = nullptr;
    m_getArrayItemAt = nullptr;
    m_setArrayItemAt = nullptr;
    m_removeArrayItemAt = nullptr;
}

template <class Read> HRESULT CIniFileManagerProxy::ReadText(Read read, StringW& text)
{
    // The buffer is zero-filled, so even a read that writes nothing leaves a terminated text
    // behind.
    char buffer[TextBufferSize] = {};
    std::int32_t needed = 0;
    const HRESULT first = read(buffer, TextBufferSize, &needed);
    // The library reports the size it needs through needed. The read is then repeated once with a
    // zero-filled heap buffer of that size.
    if (first == INIFILE_E_BUFFER_TOO_SMALL)
    {
        // The size comes from outside code: a nonsensical one still yields a terminated text.
        std::vector<char> large(static_cast<std::size_t>(std::max(needed, 1)), '\0');
        const HRESULT second = read(large.data(), static_cast<std::int32_t>(large.size()), &needed);
        // Terminates at index min(1023, size - 1), so even the large buffer keeps at most 1023
        // bytes. A reported need of 5000 keeps the first 1023 bytes, and a need of 0 or less gives
        // a one-byte buffer and an empty text.
        large[std::min<std::size_t>(TextBufferSize - 1, large.size() - 1)] = '\0';
        // The text is replaced whatever the second call returns, and that call's result is what
        // the caller gets back.
        text = StringW(large.data());
        return second;
    }
    // Any other result leaves the text exactly as the caller set it beforehand: the default text
    // for GetString, an empty text for the others.
    if (first == S_OK)
    {
        // Forces a terminator in case the library filled all 1024 bytes without one.
        buffer[TextBufferSize - 1] = '\0';
        text = StringW(buffer);
    }
    return first;
}

HRESULT CIniFileManagerProxy::Open(const StringW& path, const StringW& version, const StringW& product,
                                   std::int32_t& handle)
{
    // The handle is cleared first, so a failed or missing entry point leaves the caller holding 0.
    handle = 0;
    return Forward(m_openIniFile, StringU8(path).GetData(), StringU8(version).GetData(),
                   StringU8(product).GetData(), &handle);
}

HRESULT CIniFileManagerProxy::Write(std::int32_t handle)
{
    return Forward(m_writeIniFile, handle);
}

bool CIniFileManagerProxy::NodeExists(std::int32_t handle, const StringW& key)
{
    // An unresolved entry point reads as "no such node". Any nonzero result from the library
    // counts as true.
    return m_doesNodeExist && m_doesNodeExist(handle, StringU8(key).GetData()) != 0;
}

HRESULT CIniFileManagerProxy::Close(std::int32_t handle, std::int32_t flag)
{
    return Forward(m_closeIniFile, handle, flag);
}

HRESULT CIniFileManagerProxy::GetInt(std::int32_t handle, const StringW& key, std::int32_t defaultValue,
                                     std::int32_t& value)
{
    // Preset to the default, so when the entry point is missing the caller still gets
    // defaultValue, together with E_FAIL.
    value = defaultValue;
    return Forward(m_getIniValueInt, handle, StringU8(key).GetData(), defaultValue, &value);
}

HRESULT CIniFileManagerProxy::SetInt(std::int32_t handle, const StringW& key, std::int32_t value)
{
    return Forward(m_setIniValueInt, handle, StringU8(key).GetData(), value);
}

HRESULT CIniFileManagerProxy::GetString(std::int32_t handle, const StringW& key, const StringW& defaultText,
                                        StringW& text)
{
    text = defaultText;
    if (!m_getIniValueStr)
        return E_FAIL;
    // The UTF-8 copies are held in locals so the pointers the lambda hands out stay valid across
    // both calls ReadText may make.
    const StringU8 narrowKey(key);
    const StringU8 narrowDefault(defaultText);
    return ReadText(
        [&](char* buffer, std::int32_t size, std::int32_t* needed) {
            return m_getIniValueStr(handle, narrowKey.GetData(), narrowDefault.GetData(), buffer, size,
                                    needed);
        },
        text);
}

HRESULT CIniFileManagerProxy::SetString(std::int32_t handle, const StringW& key, const StringW& text)
{
    return Forward(m_setIniValueStr, handle, StringU8(key).GetData(), StringU8(text).GetData());
}

HRESULT CIniFileManagerProxy::GetKeyCount(std::int32_t handle, const StringW& key, std::int32_t& count)
{
    // Cleared first, so a missing entry point reports a count of 0.
    count = 0;
    return Forward(m_getKeyCount, handle, StringU8(key).GetData(), &count);
}

HRESULT CIniFileManagerProxy::GetKeyNameAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                           StringW& text)
{
    // An empty result is what the caller sees unless ReadText gets S_OK or a larger buffer.
    text = StringW();
    if (!m_getKeyNameAt)
        return E_FAIL;
    const StringU8 narrowKey(key);
    return ReadText([&](char* buffer, std::int32_t size, std::int32_t* needed)
                    { return m_getKeyNameAt(handle, narrowKey.GetData(), index, buffer, size, needed); },
                    text);
}

HRESULT CIniFileManagerProxy::GetArrayCount(std::int32_t handle, const StringW& key, std::int32_t& count)
{
    count = 0;
    return Forward(m_getArrayCount, handle, StringU8(key).GetData(), &count);
}

HRESULT CIniFileManagerProxy::SetArrayCount(std::int32_t handle, const StringW& key, std::int32_t count)
{
    return Forward(m_setArrayCount, handle, StringU8(key).GetData(), count);
}

HRESULT CIniFileManagerProxy::GetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                             StringW& text)
{
    // Same reset as GetKeyNameAt, so a failed read never returns an earlier text.
    text = StringW();
    if (!m_getArrayItemAt)
        return E_FAIL;
    const StringU8 narrowKey(key);
    return ReadText([&](char* buffer, std::int32_t size, std::int32_t* needed)
                    { return m_getArrayItemAt(handle, narrowKey.GetData(), index, buffer, size, needed); },
                    text);
}

HRESULT CIniFileManagerProxy::SetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                                             const StringW& text)
{
    return Forward(m_setArrayItemAt, handle, StringU8(key).GetData(), index, StringU8(text).GetData());
}

HRESULT CIniFileManagerProxy::RemoveArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index)
{
    return Forward(m_removeArrayItemAt, handle, StringU8(key).GetData(), index);
}

} // namespace Orvo
