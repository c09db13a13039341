#pragma once

#include "framework/platform/UniqueFd.h"

#include <string>

namespace Orvo::Platform
{

// A shared library loaded at run time (the device-interface and settings-file libraries).
// Owns the dlopen handle and closes it on destruction; move-only. A bare file name is looked
// for in the program's folder first, then along the system's library path.
class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Closes any library held, then loads the file. False on failure, with GetError() saying why.
    bool Open(const std::string& fileName);
    // Loads the open file itself rather than whatever its path names by now, so that a file
    // checked before loading is the one loaded. The file stays open while the library is
    // loaded, which keeps the name the loader knows it by from passing to another file.
    bool Open(UniqueFd file);
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    // The address of an exported symbol, or null (with GetError() set) when it is absent.
    void* Symbol(const char* name);

    template <typename Function> Function* FunctionNamed(const char* name)
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }

    const std::string& GetError() const { return m_error; }

private:
    bool Load(const std::string& path, const std::string& name);

    UniqueFd m_file;
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace Orvo::Platform
