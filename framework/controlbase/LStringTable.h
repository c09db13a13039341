#pragma once

#include "framework/controlbase/StringLess.h"
#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <map>

namespace Orvo
{

// A sorted map from identifier to text: the texts of one string table for the chosen locale, or
// the create parameters of one control. Owned by the control factory (or the control
// descriptor) and shared with the controls that read it.
class LStringTable : public virtual LRefCountedObject
{
public:
    using Entries = std::map<StringW, StringW, StringLess>;

    // True with the value copied into result; false with result untouched, so callers put their
    // default text there first.
    bool GetString(const StringW& id, StringW& result) const;

    // E_INVALIDARG for an empty key; S_OK when the key is new, S_FALSE when its value was replaced.
    HRESULT SetValue(const StringW& key, const StringW& value);

    // The entry of key, made empty when absent (an existing entry keeps its text); for the
    // string-table reader, which appends a translation's text piece by piece.
    StringW& Entry(const StringW& key) { return m_entries[key]; }

    const Entries& GetEntries() const { return m_entries; }

private:
    Entries m_entries;
};

} // namespace Orvo
