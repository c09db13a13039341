/*
 * Wraps a file descriptor in a reference-counted holder so that copies of an OrvoFile share it.
 * Open creates the holder, and Close releases the descriptor only from the copy that holds the
 * last reference. Read, Write, Seek and GetLength pass that descriptor to the platform FileCalls.
 * Failed open, read, write, seek and size calls raise std::runtime_error through Throw. The free
 * functions use FileCalls' path kinds for name cleanup, existence checks and folder creation.
 */
#include "framework/utilities/OrvoFile.h"

#include "framework/platform/FileCalls.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <cstdio>
#include <stdexcept>

namespace Orvo
{

namespace
{

using Platform::FileCalls;

constexpr std::string_view SourceFile = "Utilities\\Storage\\OrvoFile";

bool IsFolder(const std::string& path)
{
    return FileCalls::GetPathKind(path) == FileCalls::PathKind::Folder;
}

} // namespace

OrvoFile::OrvoFile(const StringW& folder, const StringW& name, std::uint32_t flags)
{
    Open(folder, name, flags);
}

OrvoFile& OrvoFile::operator=(const OrvoFile& other)
{
    if (this != &other)
    {
        // Close first, so the old descriptor is closed when this was its last copy, before this
        // object takes a share of other's.
        Close();
        m_descriptor = other.m_descriptor;
        m_name = other.m_name;
        m_fullPath = other.m_fullPath;
        m_flags = other.m_flags;
    }
    return *this;
}

OrvoFile::~OrvoFile()
{
    // The destructor's own slot: a class derived from this one has already gone.
    OrvoFile::Close();
}

HRESULT OrvoFile::Open(const StringW& folder, const StringW& name, std::uint32_t flags)
{
    if (m_descriptor)
        return S_FALSE;
    if (!name.IsEmpty())
    {
        m_name = name;
        m_fullPath = folder + StringW(L"/") + name;
    }
    else if (folder.IsEmpty())
    {
        Throw<std::runtime_error>("invalid pathname", ThrowSite{"Orvo::OrvoFile::Open", SourceFile, 155});
    }
    else
    {
        // With an empty name the folder is the whole path, and m_name keeps what it held before.
        m_fullPath = folder;
    }
    // m_fullPath and m_flags are set before the open call, so after a throw they describe the
    // failed attempt.
    m_flags = flags;
    const int fd = FileCalls::Open(Narrow(m_fullPath), (flags & Writable) != 0, (flags & Create) != 0,
                                   (flags & Exclusive) != 0);
    if (fd < 0)
        Throw<std::runtime_error>("open", ThrowSite{"Orvo::OrvoFile::Open", SourceFile, 212});
    m_descriptor = RCPtr<LHolder<int>>(new LHolder<int>(fd));
    return S_OK;
}

HRESULT OrvoFile::Close()
{
    // While other copies share the descriptor, nothing happens and this copy stays open. Its
    // reference is dropped when it is destroyed or assigned, and the last holder's Close or
    // destructor closes the file.
    if (m_descriptor && m_descriptor->GetRefCount() == 1)
    {
        FileCalls::Close(m_descriptor->GetValue());
        // Removal comes after the descriptor is closed, using the path stored by Open.
        if ((m_flags & DeleteOnClose) != 0)
            FileCalls::Remove(Narrow(m_fullPath));
        m_descriptor = nullptr;
    }
    return S_OK;
}

std::int32_t OrvoFile::Read(void* buffer, std::uint32_t size, std::int64_t offset)
{
    // The seek must land exactly on offset, otherwise this throws instead of reading from another
    // place.
    if (offset != -1 && FileCalls::Seek(GetDescriptor(), offset, SEEK_SET) != offset)
        Throw<std::runtime_error>("lseek", ThrowSite{"Orvo::OrvoFile::Read", SourceFile, 255});
    // The count may be smaller than size; a short read is not an error.
    const std::int64_t count = FileCalls::Read(GetDescriptor(), buffer, size);
    if (count < 0)
        Throw<std::runtime_error>("read", ThrowSite{"Orvo::OrvoFile::Read", SourceFile, 262});
    return static_cast<std::int32_t>(count);
}

std::int32_t OrvoFile::Write(const void* buffer, std::uint32_t size, std::int64_t offset)
{
    // Checked before any seek, so a read-only file's position is unchanged when this throws.
    if ((m_flags & Writable) == 0)
        Throw<std::runtime_error>("file is read only", ThrowSite{"Orvo::OrvoFile::Write", SourceFile, 302});
    if (offset != -1 && FileCalls::Seek(GetDescriptor(), offset, SEEK_SET) != offset)
        Throw<std::runtime_error>("lseek", ThrowSite{"Orvo::OrvoFile::Write", SourceFile, 319});
    const std::int64_t count = FileCalls::Write(GetDescriptor(), buffer, size);
    if (count < 0)
        Throw<std::runtime_error>("write", ThrowSite{"Orvo::OrvoFile::Write", SourceFile, 324});
    return static_cast<std::int32_t>(count);
}

std::int64_t OrvoFile::Seek(std::int64_t offset, int origin)
{
    return FileCalls::Seek(GetDescriptor(), offset, origin);
}

std::int64_t OrvoFile::GetLength() const
{
    const std::int64_t size = FileCalls::GetSize(GetDescriptor());
    if (size < 0)
        Throw<std::runtime_error>("fstat", ThrowSite{"Orvo::OrvoFile::GetLength", SourceFile, 99});
    return size;
}

StringW SanitizeFileName(const StringW& name)
{
    StringW safe(name);
    safe.ReplaceCharacters(L"\\/:*?\"<>|&;,^()", L'_');
    return safe;
}

bool FileExists(const StringW& path)
{
    return FileCalls::GetPathKind(Narrow(path)) == FileCalls::PathKind::File;
}

HRESULT EnsureFolder(const StringW& path)
{
    const std::string folder = Narrow(path);
    switch (FileCalls::GetPathKind(folder))
    {
    case FileCalls::PathKind::Folder:
        return S_FALSE;
    case FileCalls::PathKind::File:
        return E_FAIL;
    case FileCalls::PathKind::Missing:
        break;
    }
    return FileCalls::MakeFolder(folder) ? S_OK : E_FAIL;
}

bool CreateFoldersOf(const StringW& path, bool lastPartIsFile)
{
    const std::string text = Narrow(path);
    std::size_t lastSeparator = std::string::npos;
    // Starting at 1 keeps a leading "/" from giving an empty prefix. The results of these
    // MakeFolder calls are not checked; only the final test decides the result. For "a/b/c.txt" as
    // a file, this makes "a" and "a/b" and returns whether "a/b" is a folder.
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        if (text[i] != '/')
            continue;
        FileCalls::MakeFolder(text.substr(0, i));
        lastSeparator = i;
    }
    if (!lastPartIsFile)
    {
        FileCalls::MakeFolder(text);
        return IsFolder(text);
    }
    return lastSeparator == std::string::npos || IsFolder(text.substr(0, lastSeparator));
}

} // namespace Orvo
