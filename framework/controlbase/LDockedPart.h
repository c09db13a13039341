#pragma once

#include "framework/controlbase/LVisualPartDescriptor.h"
#include "framework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orvo
{

// How a visual part sits inside a control's rectangle: which edges it is docked by and at what
// offsets, and an optional fixed size along each axis. Right and bottom offsets are measured
// from the control's right and bottom edges; negative values lie inside the control.
struct DockingRecord
{
    enum : std::int32_t
    {
        EdgeLeft = 1,
        EdgeTop = 2,
        EdgeRight = 4,
        EdgeBottom = 8,
        AllEdges = EdgeLeft | EdgeTop | EdgeRight | EdgeBottom,
    };

    std::int32_t edges = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool hasWidth = false;
    std::int32_t width = 0;
    bool hasHeight = false;
    std::int32_t height = 0;
};

// A visual part docked into a look: the look's client part (all four edges) or one of its
// non-client parts. Owned by its look descriptor; unchanged after loading.
class LDockedPart : public virtual LRefCountedObject
{
public:
    RCPtr<LVisualPartDescriptor> part;
    DockingRecord docking;
};

} // namespace Orvo
