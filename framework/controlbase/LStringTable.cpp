/*
 * Looks up and stores identifier-to-text entries in the table's map: a lookup copies the found
 * text out, and a store refuses an empty key and reports whether the key was new.
 */
#include "framework/controlbase/LStringTable.h"

namespace Orvo
{

bool LStringTable::GetString(const StringW& id, StringW& result) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;
    result = found->second;
    return true;
}

HRESULT LStringTable::SetValue(const StringW& key, const StringW& value)
{
    if (key.IsEmpty())
        return E_INVALIDARG;
    const auto [entry, inserted] = m_entries.insert_or_assign(key, value);
    return inserted ? S_OK : S_FALSE;
}

} // namespace Orvo
