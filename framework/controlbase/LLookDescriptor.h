#pragma once

#include "framework/controlbase/LDockedPart.h"
#include "framework/controlbase/LVisualPartDescriptor.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/LRCPtrArray.h"
#include "framework/utilities/RCPtrArray.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// The box a look's text is drawn in, relative to the control's rectangle (a fraction of its
// width or height plus a pixel offset), the alignment inside it, and the part whose colour or
// colorizer paints the glyphs.
struct TextProperties
{
    float leftRel = 0.0f;
    std::int32_t leftAbs = 0;
    float rightRel = 0.0f;
    std::int32_t rightAbs = 0;
    float hAlign = 0.0f;
    float topRel = 0.0f;
    std::int32_t topAbs = 0;
    float bottomRel = 0.0f;
    std::int32_t bottomAbs = 0;
    float vAlign = 0.0f;
    RCPtr<LVisualPartDescriptor> foregroundPart;
};

// A named look read from the skin: a client part, the non-client parts drawn around or beside
// it in document order, and optionally a text box. Owned by the control factory and shared by
// the look lists that name it; unchanged after loading.
class LLookDescriptor : public virtual LRefCountedObject
{
public:
    StringW name;
    RCPtr<LDockedPart> clientPart;
    RCPtrArray<LDockedPart> nonClientParts;
    bool hasTextProperties = false;
    TextProperties text;
};

// One look per control state: a fixed number of slots, an unfilled slot is null. Which state
// uses which slot is each control class's business.
using LLookList = LRCPtrArray<LLookDescriptor>;

} // namespace Orvo
