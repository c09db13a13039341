#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/objectbase/VariantEx.h"
#include "framework/utilities/Array.h"
#include "framework/utilities/RegistryStore.h"
#include "framework/utilities/StringT.h"

#include <mutex>
#include <optional>
#include <string>

namespace Orvo
{

// A read-only view of one key of the registry: the engine finds the device-interface library
// through it and the device view the installed driver's version. On this system the registry is a
// set of plain-text store files, one per root, installed by the driver package (format and
// location in docs/registry-store.md). Nothing writes through it. Held by RCPtr by whoever reads;
// each key object serialises its own operations, different keys are independent.
class LRegistryKey : public virtual LRefCountedObject
{
public:
    enum Root
    {
        ClassesRoot = 0,
        CurrentUser = 1,
        LocalMachine = 2,
        Users = 3,
    };

    // Chosen when the program is built: the system's store for an installed program, an empty
    // folder of the build tree for a program that runs where it was built.
    static const char* const DefaultStoreFolder;

    // The key stays closed until Open or a reading operation needs it.
    LRegistryKey(std::int32_t root, const StringW& path, bool view64 = false);

    // S_FALSE when already open, S_OK when opened, E_FAIL when the root, its store file or the key
    // is missing or the store is damaged. An opened key keeps its contents until destruction.
    HRESULT Open();
    // A text value becomes a Text variant; a binary one is decoded as one serialized value and
    // leaves `value` unchanged when it is not one. E_FAIL when the value is missing.
    HRESULT GetValue(const StringW& name, VariantEx& value);
    // The direct sub-keys, in the order the store names them.
    HRESULT GetSubKeyNames(IArray<StringW>& names);
    // Null unless the key has a sub-key of exactly this name (case-sensitive).
    RCPtr<LRegistryKey> OpenSubKey(const StringW& name);

    bool IsOpen() const;

    // Where the store files are; tests point it at a folder of their own. Process-wide.
    static void SetStoreFolder(const std::string& folder);
    static std::string GetStoreFolder();
    // The store file of a root, or empty for an unknown root.
    static std::string GetStoreFile(std::int32_t root);

private:
    std::optional<RegistryStore::Key> ReadKey() const;
    // The open key, or a temporary reading of it kept in `temporary`; null when it cannot be read.
    const RegistryStore::Key* Access(std::optional<RegistryStore::Key>& temporary) const;

    std::optional<RegistryStore::Key> m_openKey;
    const std::int32_t m_root;
    const StringW m_path;
    const bool m_view64;
    mutable std::recursive_mutex m_lock;
};

} // namespace Orvo
