/*
 * Keeps a control's children as counted pointers in creation order and serves them in three
 * orders: creation, stacking and tab. The stacking and tab lists hold creation indexes and are
 * rebuilt lazily. Every change to the children bumps a version, and GetIndexes rebuilds both lists
 * when that version differs from the one they were built for. The sorts read layout fields the
 * list cannot watch, so LControl calls Touch after it changes clipping or tab stops.
 */
#include "framework/controlbase/LControl.h"
#include "framework/utilities/Exception.h"

#include <algorithm>
#include <numeric>

namespace Orvo
{

namespace
{

[[noreturn]] void ThrowBadAccess(int line)
{
    // The caller's line becomes part of the thrown site, which tells the failing checks apart.
    Throw<std::runtime_error>(
        ThrowSite{"Orvo::LControl::ChildControlList::GetAt", "ControlBase\\Control", line});
}

int DockedAxes(const LLayoutDescriptor& layout)
{
    return (layout.dockedX ? 1 : 0) + (layout.dockedY ? 1 : 0);
}

} // namespace

LControl* LControl::ChildControlList::GetAt(std::int32_t index, std::int32_t order)
{
    // The same bound holds in every order, since each index list has exactly one entry per child.
    if (index < 0 || index >= GetCount())
        ThrowBadAccess(3084);
    if (order == Creation)
        return m_children[static_cast<std::size_t>(index)].Get();
    if (order != Stacking && order != Tab)
        ThrowBadAccess(3104);
    // The sorted list maps a position in that order to a creation index.
    return m_children[static_cast<std::size_t>(GetIndexes(order)[static_cast<std::size_t>(index)])].Get();
}

const LControl* LControl::ChildControlList::GetAt(std::int32_t index, std::int32_t order) const
{
    if (index < 0 || index >= GetCount())
        ThrowBadAccess(3112);
    if (order == Creation)
        return m_children[static_cast<std::size_t>(index)].Get();
    if (order != Stacking && order != Tab)
        ThrowBadAccess(3132);
    return m_children[static_cast<std::size_t>(GetIndexes(order)[static_cast<std::size_t>(index)])].Get();
}

void LControl::ChildControlList::Append(LControl* child)
{
    // The list takes a counted reference; the child's parent pointer is set by the child's
    // constructor, not here.
    m_children.emplace_back(child);
    ++m_version;
}

RCPtr<LControl> LControl::ChildControlList::Remove(LControl* child)
{
    const auto found =
        std::find_if(m_children.begin(), m_children.end(),
                     [child](const RCPtr<LControl>& candidate) { return candidate.Get() == child; });
    // A control that is not in the list leaves the version unchanged and gives null.
    if (found == m_children.end())
        return nullptr;
    // The pointer is moved out before the erase, so the caller receives the reference the list
    // held and the child outlives the erase.
    RCPtr<LControl> removed = std::move(*found);
    m_children.erase(found);
    ++m_version;
    return removed;
}

void LControl::ChildControlList::Clear()
{
    if (m_children.empty())
        return;
    // Children released here may still be held elsewhere; they must not point back at us.
    for (const RCPtr<LControl>& child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    ++m_version;
}

void LControl::ChildControlList::Reorder(std::vector<RCPtr<LControl>> children)
{
    // Replaces the whole list, so the caller supplies every child that is to stay.
    m_children = std::move(children);
    ++m_version;
}

const std::vector<std::int32_t>& LControl::ChildControlList::GetIndexes(std::int32_t order) const
{
    if (m_indexedVersion != m_version)
        RebuildIndexes();
    // Every order other than Stacking gets the tab list; GetAt rejects unknown orders before
    // asking.
    return order == Stacking ? m_stacking : m_tabbing;
}

void LControl::ChildControlList::RebuildIndexes() const
{
    m_stacking.resize(m_children.size());
    std::iota(m_stacking.begin(), m_stacking.end(), 0);
    m_tabbing = m_stacking;
    const auto layoutOf = [this](std::int32_t index) -> const LLayoutDescriptor&
    { return *m_children[static_cast<std::size_t>(index)]->GetLayout(); };
    // Stable sorts over creation order keep creation order as the last key.
    std::stable_sort(m_stacking.begin(), m_stacking.end(),
                     [&layoutOf](std::int32_t a, std::int32_t b)
                     {
                         const LLayoutDescriptor& left = layoutOf(a);
                         const LLayoutDescriptor& right = layoutOf(b);
                         // Clipped children come first and unclipped ones last. Within those,
                         // fewer docked axes come first, then zOrder ascending. DrawChildren
                         // paints in this order, so later entries lie on top.
                         if (left.clipToParent != right.clipToParent)
                             return left.clipToParent;
                         if (DockedAxes(left) != DockedAxes(right))
                             return DockedAxes(left) < DockedAxes(right);
                         return left.zOrder < right.zOrder;
                     });
    std::stable_sort(m_tabbing.begin(), m_tabbing.end(),
                     [&layoutOf](std::int32_t a, std::int32_t b)
                     { return layoutOf(a).tabStop < layoutOf(b).tabStop; });
    // The lists now match the present children until the next change or Touch.
    m_indexedVersion = m_version;
}

} // namespace Orvo
