/*
 * Moves the boundary between the two siblings created on either side of a splitter. A left press
 * that starts to drag switches on drag mode in ConditionsChanged; DragBegin then records the size
 * of the neighbour before and where the press was, and each DragMove turns the pointer's travel
 * into a wanted size for MoveSplit. MoveSplit clamps that size between both neighbours' minimums
 * and writes it as a fixed layout size. Neighbours are looked up again from the parent's creation
 * order on every call.
 */
#include "framework/controls/LSplitter.h"

#include "framework/controlbase/IControlHost.h"
#include "framework/notification/NotificationParams.h"

#include <algorithm>

namespace Orvo
{

LSplitter::LSplitter(LControl* parent, const StringW& name, bool horizontal)
    : LControl(parent, name), m_horizontal(horizontal)
{
}

RCPtr<LControl> LSplitterH::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LSplitterH>(parent, descriptor);
}

RCPtr<LControl> LSplitterV::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LSplitterV>(parent, descriptor);
}

void LSplitter::Initialize()
{
    LControl::Initialize();
    // The cursor follows the axis; with no current host the splitter keeps its default cursor.
    if (IControlHost* host = IControlHost::GetCurrent())
        SetCursor(host->GetCursor(m_horizontal ? L"UI_CURSOR_SIZE_WE" : L"UI_CURSOR_SIZE_NS"));
}

LControl* LSplitter::GetNeighbour(std::int32_t step) const
{
    const LControl* parent = GetParent();
    if (parent == nullptr)
        return nullptr;
    const auto& children = parent->GetChildren().GetCreationOrder();
    const auto self = std::find_if(children.begin(), children.end(),
                                   [this](const RCPtr<LControl>& child) { return child.Get() == this; });
    // Out-of-range indexes give null. For example, with four children and the splitter at index 3,
    // a step of 1 gives 4, which fails the range check.
    const auto index = (self - children.begin()) + step;
    if (self == children.end() || index < 0 || index >= static_cast<std::ptrdiff_t>(children.size()))
        return nullptr;
    return children[static_cast<std::size_t>(index)].Get();
}

LControl* LSplitter::GetBefore() const
{
    return GetNeighbour(-1);
}

LControl* LSplitter::GetAfter() const
{
    return GetNeighbour(1);
}

double LSplitter::GetSize(const LControl& control) const
{
    return m_horizontal ? control.GetRect().width : control.GetRect().height;
}

double LSplitter::GetMinimum(const LControl& control) const
{
    const LLayoutDescriptor& layout = *control.GetLayout();
    const AxisLimit& minimum = m_horizontal ? layout.minX : layout.minY;
    // A negative absolute minimum counts as 0.
    return std::max(0.0, minimum.absolute);
}

void LSplitter::SetSize(LControl& control, double size) const
{
    const LLayoutDescriptor& layout = *control.GetLayout();
    // A size measured against the control itself, with a relative part of 0, is the form that
    // MoveSplit later treats as fixed.
    const AxisSize fixed{SizeReference::Self, {}, 0.0f, size};
    if (m_horizontal)
        control.SetLayout(layout.positionX, fixed, layout.positionY, layout.sizeY);
    else
        control.SetLayout(layout.positionX, layout.sizeX, layout.positionY, fixed);
}

double LSplitter::MoveSplit(double sizeBefore)
{
    LControl* before = GetBefore();
    LControl* after = GetAfter();
    if (before == nullptr || after == nullptr)
        return 0.0;
    // Keeps the splitter alive while the layout changes run.
    const RCPtr<LSplitter> protector(this);
    const double oldBefore = GetSize(*before);
    const double total = oldBefore + GetSize(*after);
    // With before 100, after 200, minimums 50 and 80, and a wanted size of 250: total is 300,
    // min(250, 220) gives 220, and the after neighbour keeps its 80. When the two minimums
    // overlap, the outer max lets the before minimum win.
    const double size = std::max(GetMinimum(*before), std::min(sizeBefore, total - GetMinimum(*after)));
    // An unchanged size leaves both layouts untouched.
    if (size == oldBefore)
        return size;
    const AxisSize& afterSize = m_horizontal ? after->GetLayout()->sizeX : after->GetLayout()->sizeY;
    const bool afterFixed = afterSize.reference == SizeReference::Self && afterSize.relative == 0.0f;
    SetSize(*before, size);
    // A neighbour sized to the rest of the parent has followed through its layout already.
    if (afterFixed)
        SetSize(*after, total - size);
    return size;
}

// A left press that starts to drag moves the split.
void LSplitter::ConditionsChanged(std::uint32_t previous)
{
    LControl::ConditionsChanged(previous);
    // Reacts only to the change into dragging, not to every update while the drag goes on.
    if ((previous & LeftDraggingCondition) == 0 && (GetConditions() & LeftDraggingCondition) != 0)
        SetDragMode(DragMode, m_horizontal ? HorizontalFlag : VerticalFlag);
}

void LSplitter::DragBegin()
{
    const LControl* before = GetBefore();
    m_startBefore = before != nullptr ? GetSize(*before) : 0.0;
    m_startPress = m_horizontal ? GetPressPoint().x : GetPressPoint().y;
}

void LSplitter::DragMove(LPointWithModifiersParam* point)
{
    // The splitter moves under the pointer, so the pointer is measured in the parent's coordinates.
    const double along = m_horizontal ? point->x + GetRect().x : point->y + GetRect().y;
    // With a start size of 120, a press at 300 and the pointer now at 340, the neighbour before is
    // asked for 160.
    MoveSplit(m_startBefore + along - m_startPress);
}

} // namespace Orvo
