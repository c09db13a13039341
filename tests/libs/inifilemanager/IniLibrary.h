/*
 * Loads the built IniFileManager library from the path the build defines, and resolves its exports
 * into function pointers typed from the header's own declarations, so a signature mismatch fails
 * to compile. Members initialize in declaration order: module first, then each pointer through
 * Resolve. When the load fails, Resolve gives null for every pointer. The text helpers wrap the
 * string readers in a two-call size protocol and return either the text or an error marker.
 */
#pragma once

#include "libs/inifilemanager/IniFileManager.h"

#include <dlfcn.h>
#include <string>

// The fifteen entry points of the built IniFileManager.so, resolved the way the program resolves
// them, so the tests exercise the exported binary and not a statically linked copy.
struct IniLibrary
{
    // Null when the library cannot be loaded; RTLD_NOW binds every symbol at load time, so a
    // missing dependency fails here rather than at the first call.
    void* module = dlopen(ORVO_INIFILEMANAGER_PATH, RTLD_NOW | RTLD_LOCAL);

    // Casts the dlsym result to the exact function type; an export that is not found also yields
    // null.
    template <class Function> Function* Resolve(const char* name) const
    {
        return module ? reinterpret_cast<Function*>(dlsym(module, name)) : nullptr;
    }

    // These initializers run after module's because they are declared after it; moving them above
    // module would resolve against an uninitialized handle.
    decltype(::OpenIniFile)* Open = Resolve<decltype(::OpenIniFile)>("OpenIniFile");
    decltype(::WriteIniFile)* Write = Resolve<decltype(::WriteIniFile)>("WriteIniFile");
    decltype(::CloseIniFile)* Close = Resolve<decltype(::CloseIniFile)>("CloseIniFile");
    decltype(::DoesNodeExist)* NodeExists = Resolve<decltype(::DoesNodeExist)>("DoesNodeExist");
    decltype(::GetIniValueInt)* GetInt = Resolve<decltype(::GetIniValueInt)>("GetIniValueInt");
    decltype(::SetIniValueInt)* SetInt = Resolve<decltype(::SetIniValueInt)>("SetIniValueInt");
    decltype(::GetIniValueStr)* GetStr = Resolve<decltype(::GetIniValueStr)>("GetIniValueStr");
    decltype(::SetIniValueStr)* SetStr = Resolve<decltype(::SetIniValueStr)>("SetIniValueStr");
    decltype(::GetKeyCount)* KeyCount = Resolve<decltype(::GetKeyCount)>("GetKeyCount");
    decltype(::GetKeyNameAt)* KeyNameAt = Resolve<decltype(::GetKeyNameAt)>("GetKeyNameAt");
    decltype(::GetArrayCount)* ArrayCount = Resolve<decltype(::GetArrayCount)>("GetArrayCount");
    decltype(::SetArrayCount)* SetArraySize = Resolve<decltype(::SetArrayCount)>("SetArrayCount");
    decltype(::GetArrayItemAt)* ItemAt = Resolve<decltype(::GetArrayItemAt)>("GetArrayItemAt");
    decltype(::SetArrayItemAt)* SetItemAt = Resolve<decltype(::SetArrayItemAt)>("SetArrayItemAt");
    decltype(::RemoveArrayItemAt)* RemoveItemAt = Resolve<decltype(::RemoveArrayItemAt)>("RemoveArrayItemAt");

    IniLibrary() = default;
    // Copying is deleted because the destructor closes the handle, and a copy would close it a
    // second time.
    IniLibrary(const IniLibrary&) = delete;
    IniLibrary& operator=(const IniLibrary&) = delete;
    ~IniLibrary()
    {
        if (module)
            dlclose(module);
    }

    // Reads a text through the size protocol: asks for the size with an empty buffer, then reads
    // with one that fits. A failure reads as "<error N>".
    template <class Call> static std::string ReadBuffered(Call call)
    {
        int32_t needed = 0;
        // The probe must answer INIFILE_E_BUFFER_TOO_SMALL and set needed; any other result,
        // success included, is returned as an error marker.
        const int32_t probe = call(nullptr, 0, &needed);
        if (probe != INIFILE_E_BUFFER_TOO_SMALL)
            return "<error " + std::to_string(probe) + ">";
        std::string text(static_cast<size_t>(needed), '\0');
        const int32_t result = call(text.data(), needed, &needed);
        if (result < 0)
            return "<error " + std::to_string(result) + ">";
        // needed counts the terminating null the call writes, so a five-character value reports 6
        // and the string is cut back to 5.
        text.resize(static_cast<size_t>(needed) - 1);
        return text;
    }
    std::string Text(int32_t handle, const char* key, const char* def = "") const
    {
        return ReadBuffered([&](char* b, int32_t s, int32_t* n)
                            { return GetStr(handle, key, def, b, s, n); });
    }
    std::string KeyName(int32_t handle, const char* section, int32_t index) const
    {
        return ReadBuffered([&](char* b, int32_t s, int32_t* n)
                            { return KeyNameAt(handle, section, index, b, s, n); });
    }
    std::string Item(int32_t handle, const char* key, int32_t index) const
    {
        return ReadBuffered([&](char* b, int32_t s, int32_t* n)
                            { return ItemAt(handle, key, index, b, s, n); });
    }
};
