#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/StringT.h"

#include <cstdint>

namespace Orvo
{

// What a position is measured against.
enum class PositionReference : std::int32_t
{
    ParentFrame = 0,
    ClientArea = 1,
    Sibling = 2,
};

// What a size is measured against.
enum class SizeReference : std::int32_t
{
    ParentFrame = 0,
    ClientArea = 1,
    Self = 2,
    Sibling = 3,
};

// Position along one axis: anchor point of the control placed at reference * relative + absolute.
struct AxisPosition
{
    float anchor = 0.0f;
    PositionReference reference = PositionReference::ClientArea;
    StringW referenceName;
    float relative = 0.0f;
    double absolute = 0.0;
};

// Size along one axis: reference * relative + absolute.
struct AxisSize
{
    SizeReference reference = SizeReference::Self;
    StringW referenceName;
    float relative = 0.0f;
    double absolute = 0.0;
};

// A minimum or maximum size along one axis, measured against the control itself or a named one.
struct AxisLimit
{
    bool refersToControl = false;
    StringW referenceName;
    float relative = 0.0f;
    double absolute = 0.0;
};

// Where a control sits and how large it is, as its SubControl element says. Owned by the
// control descriptor; each control works on its own copy (CreateCopy), so the shared one stays
// as read, apart from the visible flag of a top-level control.
class LLayoutDescriptor : public virtual LRefCountedObject
{
public:
    enum class TextOverflow : std::int32_t
    {
        Clip = 0,
        Expand = 1,
        Wrap = 2,
    };

    RCPtr<LRefCountedObject> CreateCopy() const override;

    bool clipToParent = true;
    std::int32_t zOrder = 0;
    std::int32_t tabStop = 0;
    bool visible = true;
    bool enabled = true;
    bool dockedX = false;
    bool dockedY = false;
    AxisPosition positionX;
    AxisPosition positionY;
    AxisSize sizeX{SizeReference::Self, {}, 0.0f, 16.0};
    AxisSize sizeY{SizeReference::Self, {}, 0.0f, 40.0};
    AxisLimit minX;
    AxisLimit minY;
    AxisLimit maxX;
    AxisLimit maxY;
    StringW textDecoration;
    TextOverflow textOverflowX = TextOverflow::Clip;
    TextOverflow textOverflowY = TextOverflow::Clip;
    std::int32_t layoutOrder = 0;
};

} // namespace Orvo
