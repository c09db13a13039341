#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/objectbase/Variant.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <utility>

namespace Tavik
{

// A node of a parameter-module tree: a module owns a contiguous range of parameter identifiers
// and routes reads and writes of other identifiers up to its parent. The engine's tree mirrors the
// device; the user interface implements the same interfaces with its views so that a change is
// routed by identifier to the control that shows it. Parents hold their children through RCPtr;
// a child points back at its parent without counting it.
class LParameterizedModule : public virtual Orvo::LRefCountedObject
{
public:
    explicit LParameterizedModule(std::int32_t paramCount) : m_paramCount(paramCount) {}

    // Stores the module's place in the tree; derived classes also place their children and check
    // the identifier against their root's.
    virtual void SetFirstParamID(LParameterizedModule* parent, std::int32_t first, std::int32_t extra);
    virtual Orvo::RCPtr<LParameterizedModule> GetParamModule(std::int32_t id);
    // The module that owns `id`, or null; by default the module itself.
    virtual LParameterizedModule* FindParamModule(std::int32_t id);
    // Validates `id` against the module's own range; by default the parent decides.
    virtual Orvo::HRESULT SetParamValueLocal(std::int32_t id, const Orvo::Variant& value);
    virtual void GetParamValueLocal(Orvo::Variant& value, std::int32_t id);
    // Called by a child with a value of the child's range; −1 at a module without parent.
    virtual Orvo::HRESULT SetParamValueChild(std::int32_t id, const Orvo::Variant& value);
    virtual void GetParamValueChild(Orvo::Variant& value, std::int32_t id);
    // E_FAIL at a module without parent.
    virtual Orvo::HRESULT StoreParamValue(std::int32_t id, const Orvo::Variant& value);
    virtual void GetStoredParamValue(Orvo::Variant& value, std::int32_t id);

    LParameterizedModule* GetParent() const { return m_parent; }
    std::int32_t GetParamCount() const { return m_paramCount; }
    std::int32_t GetFirstParamID() const { return m_firstParamID; }
    std::int32_t GetExtra() const { return m_extra; }
    // Whether `id` lies in this module's own range.
    bool OwnsParamID(std::int32_t id) const;
    // The first identifier of the tree's root (the module reached by following parents).
    std::int32_t GetRootFirstParamID() const;

protected:
    // Raises the "Invalid FirstParamID" logic error at `site` unless the module starts `offset`
    // identifiers after its root.
    void CheckFirstParamID(std::int32_t offset, const Orvo::ThrowSite& site) const;
    // Raises a logic error at `site` unless the module owns `id`.
    void CheckOwnParamID(std::int32_t id, const Orvo::ThrowSite& site) const;

private:
    LParameterizedModule* m_parent = nullptr;
    const std::int32_t m_paramCount;
    std::int32_t m_firstParamID = 0;
    std::int32_t m_extra = 0;
};

// `id` − `first` as unsigned, so that identifiers below `first` compare as large; never overflows.
inline std::uint32_t RelativeParamID(std::int32_t id, std::int32_t first)
{
    return static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(first);
}

// Creates a module, takes its first reference, then lets it create its children.
template <class Module, class... Arguments> Orvo::RCPtr<Module> CreateParamModule(Arguments&&... arguments)
{
    auto module = Orvo::MakeRC<Module>(std::forward<Arguments>(arguments)...);
    module->CreateChildren();
    return module;
}

} // namespace Tavik
