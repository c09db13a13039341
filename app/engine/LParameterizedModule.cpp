/*
 * Provides the base for every module in the parameter tree. Each module records its parent, its
 * first identifier and an extra value. Reads, writes and stores climb the parent chain until an
 * override handles them. At the top of the chain they fail or clear. Modules also check their own
 * identifier range and their placement relative to the root.
 */
#include "app/engine/LParameterizedModule.h"

using namespace Orvo;

namespace Tavik
{

void LParameterizedModule::SetFirstParamID(LParameterizedModule* parent, std::int32_t first,
                                           std::int32_t extra)
{
    m_parent = parent;
    m_firstParamID = first;
    m_extra = extra;
}

RCPtr<LParameterizedModule> LParameterizedModule::GetParamModule(std::int32_t id)
{
    // The raw pointer from FindParamModule is wrapped, so a null result gives an empty pointer.
    return RCPtr<LParameterizedModule>(FindParamModule(id));
}

LParameterizedModule* LParameterizedModule::FindParamModule(std::int32_t)
{
    // A module with no children resolves every id to itself. Ownership is checked by the caller.
    return this;
}

HRESULT LParameterizedModule::SetParamValueLocal(std::int32_t id, const Variant& value)
{
    // Without a parent the write fails with -1.
    return m_parent != nullptr ? m_parent->SetParamValueChild(id, value) : -1;
}

void LParameterizedModule::GetParamValueLocal(Variant& value, std::int32_t id)
{
    if (m_parent != nullptr)
        m_parent->GetParamValueChild(value, id);
    else
        value.Clear();
}

HRESULT LParameterizedModule::SetParamValueChild(std::int32_t id, const Variant& value)
{
    // This keeps climbing until some ancestor overrides it.
    return m_parent != nullptr ? m_parent->SetParamValueChild(id, value) : -1;
}

void LParameterizedModule::GetParamValueChild(Variant& value, std::int32_t id)
{
    if (m_parent != nullptr)
        m_parent->GetParamValueChild(value, id);
    else
        value.Clear();
}

HRESULT LParameterizedModule::StoreParamValue(std::int32_t id, const Variant& value)
{
    // The store lives at the top of the chain. A module with no parent that has not overridden
    // this returns E_FAIL.
    return m_parent != nullptr ? m_parent->StoreParamValue(id, value) : E_FAIL;
}

void LParameterizedModule::GetStoredParamValue(Variant& value, std::int32_t id)
{
    if (m_parent != nullptr)
        m_parent->GetStoredParamValue(value, id);
    else
        value.Clear();
}

bool LParameterizedModule::OwnsParamID(std::int32_t id) const
{
    // The id is compared after conversion relative to the first identifier. A module with a count
    // of 0 owns no id.
    return RelativeParamID(id, m_firstParamID) < static_cast<std::uint32_t>(m_paramCount);
}

std::int32_t LParameterizedModule::GetRootFirstParamID() const
{
    const LParameterizedModule* root = this;
    // Follows the parents up to the module that has none.
    while (root->m_parent != nullptr)
        root = root->m_parent;
    return root->m_firstParamID;
}

void LParameterizedModule::CheckFirstParamID(std::int32_t offset, const ThrowSite& site) const
{
    // For example, with the root at 100 and an offset of 9, the first identifier must be exactly
    // 109.
    if (m_firstParamID != GetRootFirstParamID() + offset)
        Throw<std::logic_error>("Invalid FirstParamID", site);
}

void LParameterizedModule::CheckOwnParamID(std::int32_t id, const ThrowSite& site) const
{
    if (!OwnsParamID(id))
        Throw<std::logic_error>(site);
}

} // namespace Tavik
