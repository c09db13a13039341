/*
 * Implements the C entry points over one process-wide table of open files, guarded by a single
 * mutex. Each call looks up its handle under that mutex. It then either reads through
 * IniFile::Read, which gives back a parsed document, or edits through IniFile::Modify, which
 * applies a callback to the file as freshly read. Most calls parse the key text into a section or
 * a section-and-name path before the handle is looked up. Texts leave through CopyOut, and
 * integers and counts leave through output pointers that first receive their default.
 */
#include "libs/inifilemanager/IniFileManager.h"

#include "libs/inifilemanager/IniHandleTable.h"
#include "libs/inifilemanager/IniKeyPath.h"
#include "libs/inifilemanager/IniValueCodec.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using namespace Ini;

namespace
{

// The library's one piece of state: the open files, shared by every thread of the process.
struct Library
{
    // Held for the whole of each operation, file reads and writes included, so calls from all
    // threads run one at a time, whatever handles they use.
    std::mutex mutex;
    IniHandleTable files;
};

// A function-local static is built once, on first use, even when threads race to it, so the
// library needs no start-up call.
Library& TheLibrary()
{
    static Library library;
    return library;
}

// Runs an operation on the file behind a handle under the library lock. No exception may cross
// the C boundary: memory exhaustion on a huge file becomes an error code.
template <class Operation> std::int32_t WithFile(std::int32_t handle, Operation operation)
{
    // Exceptions from the handle table, IniFile or the document, std::bad_alloc included, all end
    // here as INIFILE_E_FAIL.
    try
    {
        Library& library = TheLibrary();
        const std::lock_guard lock(library.mutex);
        IniFile* file = library.files.Find(handle);
        // An unknown or closed handle gives INIFILE_E_HANDLE without running the operation.
        return file ? operation(*file) : INIFILE_E_HANDLE;
    }
    catch (...)
    {
        return INIFILE_E_FAIL;
    }
}

template <class Query> std::int32_t ReadFile(std::int32_t handle, Query query)
{
    return WithFile(handle,
                    [&](IniFile& file)
                    {
                        const IniDocument* document = nullptr;
                        const std::int32_t result = file.Read(document);
                        // A failed Read leaves document null, so its negative code is returned
                        // before the query would dereference it.
                        return result < 0 ? result : query(*document);
                    });
}

// Texts go out through the caller's buffer; when it is too small the caller learns the size it
// needs and the buffer holds an empty text.
std::int32_t CopyOut(const std::string& text, char* buffer, std::int32_t bufferSize, std::int32_t* neededSize,
                     std::int32_t success)
{
    // A null buffer is allowed only with size zero, which lets a caller ask for the needed size
    // alone.
    if (bufferSize < 0 || (!buffer && bufferSize != 0))
        return INIFILE_E_INVALIDARG;
    const std::size_t needed = text.size() + 1;
    // The needed size is reported on success too. Example: "abc" needs 4; a buffer of 3 gets an
    // empty text and INIFILE_E_BUFFER_TOO_SMALL, and a buffer of 4 or more gets all four bytes.
    if (neededSize)
        *neededSize = static_cast<std::int32_t>(needed);
    if (static_cast<std::size_t>(bufferSize) < needed)
    {
        if (bufferSize > 0)
            buffer[0] = '\0';
        return INIFILE_E_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.c_str(), needed);
    // Passing the success code in lets the default-text path keep INIFILE_S_DEFAULT when its copy
    // fits.
    return success;
}

std::optional<IniKeyPath> ParseKey(const char* key)
{
    // A null key parses to nothing, which callers report as an invalid argument.
    return key ? IniKeyPath::ParseKey(key) : std::nullopt;
}

std::optional<std::string> ParseSection(const char* key)
{
    return key ? IniKeyPath::ParseSection(key) : std::nullopt;
}

// Reads at a parsed key or section; one that does not parse is an invalid argument.
template <class Where, class Query>
std::int32_t ReadAt(std::int32_t handle, const std::optional<Where>& where, Query query)
{
    // Checked before the handle is looked up, so a key that does not parse wins over a bad handle.
    if (!where)
        return INIFILE_E_INVALIDARG;
    return ReadFile(handle, [&](const IniDocument& document) { return query(document, *where); });
}

// The same with a result parameter: a null one is an invalid argument, and it holds `initial`
// whenever the query does not set it.
template <class Output, class Where, class Query>
std::int32_t ReadInto(Output* output, std::type_identity_t<Output> initial, std::int32_t handle,
                      const std::optional<Where>& where, Query query)
{
    // The output is set to initial before the key or handle is checked, so it holds the default on
    // every failure except a null output; std::type_identity_t keeps initial out of deduction, so
    // a literal 0 converts to Output.
    if (!output)
        return INIFILE_E_INVALIDARG;
    *output = initial;
    return ReadAt(handle, where,
                  [&](const IniDocument& document, const Where& at) { return query(document, at, *output); });
}

// Edits see the file as it is on disk under the lock, not as this handle last read it.
template <class Edit> std::int32_t EditFile(std::int32_t handle, const char* key, Edit edit)
{
    // Parsed outside the lock and before the handle is checked.
    const auto path = ParseKey(key);
    if (!path)
        return INIFILE_E_INVALIDARG;
    // The edit's code becomes Modify's result, so a bounds failure inside an edit leaves the file
    // as it was.
    return WithFile(handle, [&](IniFile& file)
                    { return file.Modify([&](IniDocument& document) { return edit(document, *path); }); });
}

std::int32_t SetValue(std::int32_t handle, const char* key, const std::string& value)
{
    return EditFile(handle, key,
                    [&](IniDocument& document, const IniKeyPath& path)
                    {
                        document.SetValue(path.section, path.name, value);
                        return INIFILE_S_OK;
                    });
}

} // namespace

extern "C"
{

    INIFILE_API int32_t OpenIniFile(const char* path, const char* version, const char* product,
                                    int32_t* handle)
    {
        // Without a place for the handle nothing else is checked; otherwise *handle is zeroed
        // first, so every later failure leaves 0 there.
        if (!handle)
            return INIFILE_E_INVALIDARG;
        *handle = 0;
        if (!path || !*path)
            return INIFILE_E_INVALIDARG;
        try
        {
            Library& library = TheLibrary();
            const std::lock_guard lock(library.mutex);
            // Null version or product texts are passed on as empty strings.
            return library.files.Open(path, version ? version : "", product ? product : "", *handle);
        }
        catch (...)
        {
            return INIFILE_E_FAIL;
        }
    }

    INIFILE_API int32_t WriteIniFile(int32_t handle)
    {
        // The edit changes nothing, but Modify still locks, re-reads and replaces the file, so
        // this writes out what is on disk now; setters already write through Modify themselves.
        return WithFile(handle,
                        [](IniFile& file) { return file.Modify([](IniDocument&) { return INIFILE_S_OK; }); });
    }

    INIFILE_API int32_t CloseIniFile(int32_t handle, int32_t flag)
    {
        // A nonzero flag rewrites the file before closing.
        const std::int32_t written = flag != 0 ? WriteIniFile(handle) : INIFILE_S_OK;
        // Only an unknown handle stops the close; any other write failure still closes the handle
        // and is returned afterwards.
        if (written == INIFILE_E_HANDLE)
            return written;
        Library& library = TheLibrary();
        // The write above released the lock, so another thread may close the handle in between,
        // and Close then reports INIFILE_E_HANDLE.
        const std::lock_guard lock(library.mutex);
        if (!library.files.Close(handle))
            return INIFILE_E_HANDLE;
        return written;
    }

    INIFILE_API uint8_t DoesNodeExist(int32_t handle, const char* key)
    {
        const std::int32_t result =
            ReadFile(handle,
                     [&](const IniDocument& document)
                     {
                         // Both forms are tried under the lock, since one key text may name either
                         // a section or a key.
                         const auto section = ParseSection(key);
                         const auto path = ParseKey(key);
                         // True for an existing section, a key with a value, or an array with at
                         // least one item.
                         const bool exists =
                             (section && document.HasSection(*section)) ||
                             (path && (document.FindValue(path->section, path->name) ||
                                       document.GetArrayCount(path->section, path->name) > 0));
                         return exists ? INIFILE_S_OK : INIFILE_S_DEFAULT;
                     });
        // Every failure, a bad handle, a null key or an unreadable file among them, reads as 0.
        return result == INIFILE_S_OK ? 1 : 0;
    }

    INIFILE_API int32_t GetIniValueInt(int32_t handle, const char* key, int32_t defaultValue, int32_t* value)
    {
        return ReadInto(value, defaultValue, handle, ParseKey(key),
                        [](const IniDocument& document, const IniKeyPath& path, std::int32_t& result)
                        {
                            const std::string* text = document.FindValue(path.section, path.name);
                            // A key that is absent or not an integer leaves *value at defaultValue
                            // and returns INIFILE_S_DEFAULT.
                            const auto number = text ? IniValueCodec::ParseInt(*text) : std::nullopt;
                            if (!number)
                                return INIFILE_S_DEFAULT;
                            result = *number;
                            return INIFILE_S_OK;
                        });
    }

    INIFILE_API int32_t SetIniValueInt(int32_t handle, const char* key, int32_t value)
    {
        // Stored as decimal text, so -42 becomes "-42".
        return SetValue(handle, key, std::to_string(value));
    }

    INIFILE_API int32_t GetIniValueStr(int32_t handle, const char* key, const char* defaultText, char* buffer,
                                       int32_t bufferSize, int32_t* neededSize)
    {
        return ReadAt(handle, ParseKey(key),
                      [&](const IniDocument& document, const IniKeyPath& path)
                      {
                          if (const std::string* text = document.FindValue(path.section, path.name))
                              return CopyOut(*text, buffer, bufferSize, neededSize, INIFILE_S_OK);
                          // An absent key gives the default text with INIFILE_S_DEFAULT, unless it
                          // does not fit, in which case INIFILE_E_BUFFER_TOO_SMALL is returned
                          // instead.
                          return CopyOut(defaultText ? defaultText : "", buffer, bufferSize, neededSize,
                                         INIFILE_S_DEFAULT);
                      });
    }

    INIFILE_API int32_t SetIniValueStr(int32_t handle, const char* key, const char* text)
    {
        return text ? SetValue(handle, key, text) : INIFILE_E_INVALIDARG;
    }

    INIFILE_API int32_t GetKeyCount(int32_t handle, const char* key, int32_t* count)
    {
        // Here the key text names a section, not a key.
        return ReadInto(count, 0, handle, ParseSection(key),
                        [](const IniDocument& document, const std::string& section, std::int32_t& result)
                        {
                            result = static_cast<std::int32_t>(document.GetKeyNames(section).size());
                            return INIFILE_S_OK;
                        });
    }

    INIFILE_API int32_t GetKeyNameAt(int32_t handle, const char* key, int32_t index, char* buffer,
                                     int32_t bufferSize, int32_t* neededSize)
    {
        return ReadAt(handle, ParseSection(key),
                      [&](const IniDocument& document, const std::string& section)
                      {
                          // The list is rebuilt on every call, and the file may have changed on
                          // disk since GetKeyCount, so an index that was valid then can be out of
                          // bounds now.
                          const std::vector<std::string> names = document.GetKeyNames(section);
                          if (index < 0 || static_cast<std::size_t>(index) >= names.size())
                              return INIFILE_E_BOUNDS;
                          return CopyOut(names[static_cast<std::size_t>(index)], buffer, bufferSize,
                                         neededSize, INIFILE_S_OK);
                      });
    }

    INIFILE_API int32_t GetArrayCount(int32_t handle, const char* key, int32_t* count)
    {
        return ReadInto(count, 0, handle, ParseKey(key),
                        [](const IniDocument& document, const IniKeyPath& path, std::int32_t& result)
                        {
                            result = document.GetArrayCount(path.section, path.name);
                            return INIFILE_S_OK;
                        });
    }

    INIFILE_API int32_t SetArrayCount(int32_t handle, const char* key, int32_t count)
    {
        // Checked before the key is parsed or the lock taken.
        if (count < 0 || count > IniDocument::MaxArrayCount)
            return INIFILE_E_INVALIDARG;
        return EditFile(handle, key,
                        [&](IniDocument& document, const IniKeyPath& path)
                        {
                            std::vector<std::string> items = document.GetArrayItems(path.section, path.name);
                            // Growing appends empty items and shrinking drops the last ones: 3
                            // items set to 5 gain two empty items at the end, and set to 1 keep
                            // only the first.
                            items.resize(static_cast<std::size_t>(count));
                            document.SetArrayItems(path.section, path.name, items);
                            return INIFILE_S_OK;
                        });
    }

    INIFILE_API int32_t GetArrayItemAt(int32_t handle, const char* key, int32_t index, char* buffer,
                                       int32_t bufferSize, int32_t* neededSize)
    {
        return ReadAt(handle, ParseKey(key),
                      [&](const IniDocument& document, const IniKeyPath& path)
                      {
                          // Bounded by the array count, not by which item keys happen to exist.
                          if (index < 0 || index >= document.GetArrayCount(path.section, path.name))
                              return INIFILE_E_BOUNDS;
                          const std::string* text =
                              document.FindValue(path.section, IniKeyPath::ItemName(path.name, index));
                          // An item inside the count with no stored value reads as an empty text
                          // with INIFILE_S_OK.
                          return CopyOut(text ? *text : std::string(), buffer, bufferSize, neededSize,
                                         INIFILE_S_OK);
                      });
    }

    INIFILE_API int32_t SetArrayItemAt(int32_t handle, const char* key, int32_t index, const char* text)
    {
        if (!text)
            return INIFILE_E_INVALIDARG;
        return EditFile(handle, key,
                        [&](IniDocument& document, const IniKeyPath& path)
                        {
                            // Only existing positions can be set; SetArrayCount must grow the
                            // array first.
                            if (index < 0 || index >= document.GetArrayCount(path.section, path.name))
                                return INIFILE_E_BOUNDS;
                            // Items are stored as ordinary values under the names
                            // IniKeyPath::ItemName gives.
                            document.SetValue(path.section, IniKeyPath::ItemName(path.name, index), text);
                            return INIFILE_S_OK;
                        });
    }

    INIFILE_API int32_t RemoveArrayItemAt(int32_t handle, const char* key, int32_t index)
    {
        return EditFile(handle, key,
                        [&](IniDocument& document, const IniKeyPath& path)
                        {
                            std::vector<std::string> items = document.GetArrayItems(path.section, path.name);
                            if (index < 0 || static_cast<std::size_t>(index) >= items.size())
                                return INIFILE_E_BOUNDS;
                            // Later items move down one: removing index 1 from a, b, c leaves a, c
                            // and a count of 2.
                            items.erase(items.begin() + index);
                            document.SetArrayItems(path.section, path.name, items);
                            return INIFILE_S_OK;
                        });
    }

} // extern "C"
