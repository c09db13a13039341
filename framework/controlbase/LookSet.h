#pragma once
// STUB
#include "framework/controlbase/LLook.h"
#include "framework/utilities/Result.h"
#include <functional>
#include <span>
#include <vector>
namespace Orvo
{
class LRenderer;
class LookSet
{
public:
    std::int32_t GetShownIndex() const { return -1; }
    void Clear() { m_looks.clear(); }
    void Add(const RCPtr<LLook>& l) { m_looks.push_back(l); }
    HRESULT SetLookWeight(std::int32_t, float, bool, bool& changed)
    {
        changed = false;
        return S_OK;
    }
    LLook* GetLook(std::int32_t) const { return nullptr; }
    const LLook* GetShownLook() const { return nullptr; }
    void SetSize(std::int32_t, std::int32_t) {}
    void SetText(const StringW&) {}
    void Draw(LRenderer&, std::span<const RectL>, const PointD&, const std::function<void()>&) const {}
    std::vector<RCPtr<LLook>> m_looks;
};
} // namespace Orvo
