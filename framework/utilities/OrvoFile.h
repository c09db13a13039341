#pragma once

#include "framework/objectbase/LHolder.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The framework's binary file, opened by folder and name and read and written at explicit
// offsets; failures raise runtime errors. Copies share the open descriptor: it is closed (and a
// file opened with DeleteOnClose removed) when the last copy closes. Not reference-counted; held
// by value.
class OrvoFile
{
public:
    enum Flags : std::uint32_t
    {
        Writable = 0x20000,
        // With Create: fail when the file exists.
        Exclusive = 0x40000,
        Create = 0x80000,
        DeleteOnClose = 0x100000,
    };

    OrvoFile() = default;
    OrvoFile(const StringW& folder, const StringW& name, std::uint32_t flags);
    OrvoFile(const OrvoFile& other) = default;
    OrvoFile& operator=(const OrvoFile& other);
    virtual ~OrvoFile();

    // S_FALSE when already open (the open file stays as it is), else S_OK; the path is the folder,
    // "/" and the name, or the folder alone when the name is empty.
    virtual HRESULT Open(const StringW& folder, const StringW& name, std::uint32_t flags);
    virtual HRESULT Close();
    // Offset -1 reads or writes at the current position. Read returns 0 at the end of the file.
    virtual std::int32_t Read(void* buffer, std::uint32_t size, std::int64_t offset = -1);
    virtual std::int32_t Write(const void* buffer, std::uint32_t size, std::int64_t offset = -1);
    // lseek: the new position, or -1.
    virtual std::int64_t Seek(std::int64_t offset, int origin);

    std::int64_t GetLength() const;
    bool IsOpen() const { return m_descriptor.Get() != nullptr; }
    const StringW& GetName() const { return m_name; }
    const StringW& GetFullPath() const { return m_fullPath; }
    std::uint32_t GetFlags() const { return m_flags; }

private:
    int GetDescriptor() const { return m_descriptor ? m_descriptor->GetValue() : -1; }

    RCPtr<LHolder<int>> m_descriptor;
    StringW m_name;
    StringW m_fullPath;
    std::uint32_t m_flags = 0;
};

// A copy of the name in which every character that some file system refuses or a shell treats
// specially (\ / : * ? " < > | & ; , ^ ( )) is replaced by "_".
StringW SanitizeFileName(const StringW& name);

// True when the path names something that is not a folder.
bool FileExists(const StringW& path);

// S_FALSE when the folder exists, S_OK when it was created, E_FAIL when a file has its name or it
// cannot be created.
HRESULT EnsureFolder(const StringW& path);

// Creates the folders named by every prefix of the path that ends before a "/" (a leading "/" is
// not such an end). When the last part is a file: whether the folder holding it exists (true
// without any "/"); otherwise the whole path is created as a folder too and the result is whether
// it exists.
bool CreateFoldersOf(const StringW& path, bool lastPartIsFile);

} // namespace Orvo
