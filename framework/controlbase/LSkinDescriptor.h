#pragma once

#include "framework/controlbase/LLookDescriptor.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The appearance of one control as the skin gives it: its look list and font settings. Owned by
// the control descriptor it is attached to; unchanged after loading.
class LSkinDescriptor : public virtual LRefCountedObject
{
public:
    static constexpr std::int32_t FontStyleNotGiven = -1;

    StringW name;
    RCPtr<LLookList> lookList;
    bool fontInheritsFromParent = false;
    bool fontSizeIsRelative = false;
    StringW fontName;
    // 0 means not given.
    float fontSize = 0.0f;
    std::int32_t fontStyle = FontStyleNotGiven;
};

} // namespace Orvo
