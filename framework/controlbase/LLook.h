#pragma once
// STUB
#include "framework/controlbase/LLookDescriptor.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LFont.h"
namespace Orvo
{
class LLook : public virtual LRefCountedObject
{
public:
    void InitFromDescriptor(const RCPtr<LLookDescriptor>& d, bool, const ConstRCPtr<LFont>&) { m_d = d; }
    bool HasText() const { return m_d && m_d->hasTextProperties; }
    const RCPtr<LLookDescriptor>& GetDescriptor() const { return m_d; }
    std::int32_t GetNaturalTextWidth() const { return 0; }
    std::int32_t GetTextHeightForWidth(std::int32_t) const { return 0; }
    RectL GetClientRect() const { return {}; }
    RCPtr<LLookDescriptor> m_d;
};
} // namespace Orvo
