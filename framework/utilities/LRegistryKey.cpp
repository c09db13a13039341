/*
 * Reads keys of a file-backed registry: a lock-guarded, process-wide folder setting and the root
 * number pick a store file, RegistryStore loads and parses it, and the key at this object's path
 * is copied out. An opened key keeps that copy. Otherwise each reading operation loads the file
 * again through Access, so it sees the file as it is at that moment. Every operation holds the
 * object's recursive lock, which lets OpenSubKey call GetSubKeyNames while it already holds the
 * lock.
 */
#include "framework/utilities/LRegistryKey.h"

#include "framework/utilities/ListLayout.h"
#include "framework/utilities/StringConversion.h"

namespace Orvo
{

namespace
{

std::mutex& StoreFolderLock()
{
    // A function-local static, built on first use, so the lock exists whenever a static method is
    // first called.
    static std::mutex lock;
    return lock;
}

std::string& StoreFolder()
{
    static std::string folder = LRegistryKey::DefaultStoreFolder;
    return folder;
}

} // namespace

const char* const LRegistryKey::DefaultStoreFolder = ORVO_REGISTRY_FOLDER;

LRegistryKey::LRegistryKey(std::int32_t root, const StringW& path, bool view64)
    : m_root(root), m_path(path), m_view64(view64)
{
}

void LRegistryKey::SetStoreFolder(const std::string& folder)
{
    const std::lock_guard guard(StoreFolderLock());
    StoreFolder() = folder;
}

std::string LRegistryKey::GetStoreFolder()
{
    const std::lock_guard guard(StoreFolderLock());
    return StoreFolder();
}

std::string LRegistryKey::GetStoreFile(std::int32_t root)
{
    // Indexed by the root number, ClassesRoot 0 to Users 3, so root 2 with folder "/s" gives
    // "/s/local-machine.reg".
    static constexpr const char* FileNames[] = {"classes-root.reg", "current-user.reg", "local-machine.reg",
                                                "users.reg"};
    if (root < ClassesRoot || root > Users)
        return std::string();
    return GetStoreFolder() + "/" + FileNames[root];
}

bool LRegistryKey::IsOpen() const
{
    const std::lock_guard guard(m_lock);
    return m_openKey.has_value();
}

std::optional<RegistryStore::Key> LRegistryKey::ReadKey() const
{
    // One store serves both registry views here; the 64-bit flag only travels to sub-keys.
    const std::string file = GetStoreFile(m_root);
    if (file.empty())
        return std::nullopt;
    const std::optional<RegistryStore> store = RegistryStore::Load(file);
    if (!store)
        return std::nullopt;
    // The parsed store is local and ends with this call, so the key is returned by value.
    const RegistryStore::Key* key = store->FindKey(Narrow(m_path));
    if (key == nullptr)
        return std::nullopt;
    return *key;
}

const RegistryStore::Key* LRegistryKey::Access(std::optional<RegistryStore::Key>& temporary) const
{
    if (m_openKey)
        return &*m_openKey;
    temporary = ReadKey();
    return temporary ? &*temporary : nullptr;
}

HRESULT LRegistryKey::Open()
{
    const std::lock_guard guard(m_lock);
    if (m_openKey)
        return S_FALSE;
    // Only a successful read marks the key open; on failure m_openKey stays empty and a later Open
    // tries the file again.
    m_openKey = ReadKey();
    return m_openKey ? S_OK : E_FAIL;
}

HRESULT LRegistryKey::GetValue(const StringW& name, VariantEx& value)
{
    const std::lock_guard guard(m_lock);
    std::optional<RegistryStore::Key> temporary;
    const RegistryStore::Key* key = Access(temporary);
    if (key == nullptr)
        return E_FAIL;
    const std::string wanted = Narrow(name);
    // Names are compared after narrowing, byte for byte, and the first value with the name is
    // used.
    for (const auto& [valueName, data] : key->values)
    {
        if (valueName != wanted)
            continue;
        if (data.isText)
            value.SetText(data.text.c_str());
        else
        {
            Variant decoded;
            // A binary value that is not one valid record still returns S_OK, with value left as
            // it was.
            if (ListLayout::ReadRecord(data.bytes.data(), data.bytes.size(), decoded))
                value = decoded;
        }
        return S_OK;
    }
    return E_FAIL;
}

HRESULT LRegistryKey::GetSubKeyNames(IArray<StringW>& names)
{
    const std::lock_guard guard(m_lock);
    std::optional<RegistryStore::Key> temporary;
    const RegistryStore::Key* key = Access(temporary);
    if (key == nullptr)
        return E_FAIL;
    if (Failed(names.SetCount(static_cast<std::int32_t>(key->subKeyNames.size()))))
        return E_FAIL;
    for (std::size_t i = 0; i < key->subKeyNames.size(); ++i)
        *names.GetAt(static_cast<std::int32_t>(i)) = StringW(key->subKeyNames[i].c_str());
    return S_OK;
}

RCPtr<LRegistryKey> LRegistryKey::OpenSubKey(const StringW& name)
{
    const std::lock_guard guard(m_lock);
    Array<StringW> names;
    if (Failed(GetSubKeyNames(names)))
        return nullptr;
    for (std::int32_t i = 0; i < names.GetCount(); ++i)
    {
        // The sub-key's path is this path, a backslash and the name, and it starts closed, reading
        // the store on its own.
        if (*names.GetAt(i) == name)
            return MakeRC<LRegistryKey>(m_root, m_path + StringW(L"\\") + name, m_view64);
    }
    return nullptr;
}

} // namespace Orvo
