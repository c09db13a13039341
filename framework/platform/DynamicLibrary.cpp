/*
 * Wraps dlopen and dlsym: both Open overloads close whatever is held, clear the error and hand a
 * path to Load, which records dlerror's text on failure. Close releases the handle before the file
 * that the descriptor overload keeps open, and the move operations take the handle, leaving the
 * source with none to close.
 */
#include "framework/platform/DynamicLibrary.h"

#include "framework/platform/UserFolders.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace Orvo::Platform
{

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_file(std::move(other.m_file)), m_handle(std::exchange(other.m_handle, nullptr)),
      m_error(std::move(other.m_error))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    // Without this check Close would unload the very library about to be taken over.
    if (this != &other)
    {
        Close();
        m_file = std::move(other.m_file);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool DynamicLibrary::Open(const std::string& fileName)
{
    Close();
    m_error.clear();
    if (fileName.empty())
    {
        m_error = "empty library name";
        return false;
    }
    std::string path = fileName;
    // A name with a slash is a path and goes to dlopen unchanged.
    if (fileName.find('/') == std::string::npos)
    {
        // The libraries of the driver package sit beside the program; prefer them to any
        // same-named library elsewhere on the search path.
        const std::string besideProgram = UserFolders::ProgramFolder() + "/" + fileName;
        if (access(besideProgram.c_str(), F_OK) == 0)
            path = besideProgram;
    }
    return Load(path, fileName);
}

bool DynamicLibrary::Open(UniqueFd file)
{
    Close();
    m_error.clear();
    if (!file.IsOpen())
    {
        m_error = "no file to load";
        return false;
    }
    m_file = std::move(file);
    // The loader opens this name afresh, which reaches the open file and not its path.
    if (Load("/proc/self/fd/" + std::to_string(m_file.Get()), "the open library file"))
        return true;
    // A failed load keeps no file open.
    m_file.Reset();
    return false;
}

bool DynamicLibrary::Load(const std::string& path, const std::string& name)
{
    // RTLD_NOW resolves every undefined symbol now, so a library missing one fails here rather
    // than at a later call; RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* text = dlerror();
        m_error = text != nullptr ? text : "cannot load " + name;
        return false;
    }
    return true;
}

void DynamicLibrary::Close()
{
    if (m_handle != nullptr)
        dlclose(std::exchange(m_handle, nullptr));
    m_file.Reset();
}

void* DynamicLibrary::Symbol(const char* name)
{
    if (m_handle == nullptr)
    {
        m_error = "no library loaded";
        return nullptr;
    }
    // Clears any earlier error, so the dlerror below reports only this lookup.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (address == nullptr)
    {
        const char* text = dlerror();
        m_error = text != nullptr ? text : std::string("symbol not found: ") + name;
    }
    return address;
}

} // namespace Orvo::Platform
