/*
 * The core of a skinned control: building it from a descriptor, keeping its children, laying it
 * out against its parent, its siblings or its window, and drawing, invalidating and notifying.
 * Creation runs ApplyDescriptor, CreateChildren, Initialize and FinishCreation before m_created is
 * set. Later descriptors go through ReapplyDescriptor, which keeps visibility, enablement and the
 * children whose names match. Layout computes a rectangle with AxisLayout, and SetRect passes a
 * change on to the children, later siblings, the parent and the window. m_reapplying holds back
 * nested child and sibling passes while a batch of changes runs.
 */
#include "framework/controlbase/LControl.h"

#include "framework/controlbase/AxisLayout.h"
#include "framework/controlbase/IControlHost.h"
#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControlFactory.h"
#include "framework/controlbase/LLook.h"
#include "framework/controlbase/SkinValues.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/renderer/LRenderer.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <algorithm>
#include <cmath>

namespace Orvo
{

namespace
{

// Parameter values are compared after Normalized trims and lower-cases them, so a skin value of "
// TRUE " matches True.
constexpr const wchar_t* InitialValueParameter = L"INITIAL_VALUE";
constexpr const wchar_t* NotFocusableParameter = L"NOT_FOCUSABLE";
constexpr const wchar_t* UseParentTooltipParameter = L"USE_PARENT_TOOLTIP";
constexpr const wchar_t* WantsTabParameter = L"WANTS_TAB";
constexpr const wchar_t* DeferCreateParameter = L"DEFER_CREATE";
constexpr const wchar_t* LabelEntry = L"LABEL";
constexpr const wchar_t* AllChildrenReference = L"Children";
constexpr const wchar_t* True = L"true";

// Null when no host is set; then no string table is read and no children are created.
LControlFactory* GetFactory()
{
    IControlHost* host = IControlHost::GetCurrent();
    return host != nullptr ? host->GetHostFactory() : nullptr;
}

bool IsDockedOn(const LLayoutDescriptor& layout, bool xAxis)
{
    return xAxis ? layout.dockedX : layout.dockedY;
}

AxisLayout::Extent AxisOf(const RectD& rect, bool xAxis)
{
    return xAxis ? AxisLayout::Extent{rect.x, rect.width} : AxisLayout::Extent{rect.y, rect.height};
}

void SetAxis(RectD& rect, bool xAxis, const AxisLayout::Extent& extent)
{
    (xAxis ? rect.x : rect.y) = extent.position;
    (xAxis ? rect.width : rect.height) = extent.size;
}

double AxisOf(const PointD& point, bool xAxis)
{
    return xAxis ? point.x : point.y;
}

RectD Offset(const RectD& rect, double dx, double dy)
{
    return {rect.x + dx, rect.y + dy, rect.width, rect.height};
}

// An empty update list meets nothing, so nothing is drawn for it.
bool Meets(const RectD& area, std::span<const RectL> update)
{
    return std::any_of(
        update.begin(), update.end(),
        [&area](const RectL& rect)
        {
            return !IsEmpty(
                Intersect(area, RectD{static_cast<double>(rect.x), static_cast<double>(rect.y),
                                      static_cast<double>(rect.width), static_cast<double>(rect.height)}));
        });
}

// The control works on its own copy, which it may change later.
RCPtr<LLayoutDescriptor> CopyLayout(const LControlDescriptor& descriptor)
{
    // A descriptor without a layout gives a default-constructed one.
    return descriptor.layout ? MakeRC<LLayoutDescriptor>(*descriptor.layout) : MakeRC<LLayoutDescriptor>();
}

StringW Normalized(const StringW& text)
{
    // Trims spaces, tabs, CR and LF from both ends and lower-cases the rest; empty or
    // all-whitespace input gives an empty string.
    const std::wstring_view raw(text.GetData(), static_cast<std::size_t>(text.GetLength()));
    const auto first = raw.find_first_not_of(L" \t\r\n");
    if (first == std::wstring_view::npos)
        return {};
    const auto last = raw.find_last_not_of(L" \t\r\n");
    return StringW(raw.data() + first, static_cast<std::int32_t>(last - first + 1)).ToLower();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, creation and re-application

LControl::LControl(LControl* parent, const StringW& name)
    : m_name(name), m_parent(parent), m_looks([this] { Invalidate(); })
{
    // The string table is looked up with the parent's descriptor, which is null for a top-level
    // control.
    if (LControlFactory* factory = GetFactory())
        m_stringTable =
            factory->GetStringTable(parent != nullptr ? parent->m_descriptor.Get() : nullptr, name);
    // The parent's list takes a counted reference, so the parent keeps its child alive.
    if (parent != nullptr)
        parent->m_children.Append(this);
}

LControl::~LControl()
{
    // Children may still be held elsewhere, so their back-pointers are cleared and do not point at
    // a destroyed parent.
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
        child->m_parent = nullptr;
}

void LControl::CompleteCreation(const RCPtr<LControlDescriptor>& descriptor)
{
    // The descriptor gives the layout and looks before the children are laid out against them.
    // Initialize and FinishCreation run with the children present. m_created is set only
    // afterwards, so SendNotification and Receive stay silent throughout creation.
    ApplyDescriptor(descriptor);
    CreateChildren(*descriptor);
    Initialize();
    FinishCreation();
    m_created = true;
    ProcessConditions();
}

void LControl::ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    if (m_created)
        ReapplyDescriptor(descriptor);
    else
        ApplyFirstDescriptor(descriptor);
}

void LControl::ApplyFirstDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    m_descriptor = descriptor;
    m_layout = CopyLayout(*descriptor);
    // A control already attached to a window is made visible whatever the skin says.
    if (m_rootWindow != nullptr)
        m_layout->visible = true;
    ApplyCreateParameters();
    TakeFontSettings();
    BuildLooks();
    SetLabelFromStringTable();
    // Counts toward the parent's unclipped children; RemoveChild and SetClipToParent keep that
    // count in step.
    if (!m_layout->clipToParent && m_parent != nullptr)
        ++m_parent->m_unclippedChildren;
    // With an empty rectangle, any other computed rectangle counts as a change, so SetRect below
    // applies it in full.
    m_rect = {};
    Layout();
}

void LControl::ReapplyDescriptor(const RCPtr<LControlDescriptor>& descriptor)
{
    // Visibility and enablement carry over from the present state, not from the new skin.
    const bool visible = m_layout->visible;
    const bool enabled = m_layout->enabled;
    // Forcing clipping on first takes this control out of the parent's unclipped count. The copied
    // layout is also forced to clipped so it agrees. SetClipToParent near the end then applies the
    // new skin's value and corrects the count.
    SetClipToParent(true);

    // While set, SetRect does not relay the children and the children's SetRect skips later
    // siblings; the single Layout after the flag is cleared does that work once.
    m_reapplying = true;
    m_descriptor = descriptor;
    m_layout = CopyLayout(*descriptor);
    if (m_parent == nullptr && m_rootWindow != nullptr)
        KeepWindowPlace(*m_layout);
    const bool clipToParent = m_layout->clipToParent;
    m_layout->clipToParent = true;
    // The copy gets the opposite flag so that SetVisible sees a change and runs its invalidation
    // and focus steps.
    if (m_layout->visible != visible)
    {
        m_layout->visible = !visible;
        SetVisible(visible);
    }
    m_layout->enabled = enabled;
    ApplyCreateParameters();
    TakeFontSettings();
    BuildLooks();
    // The present label is put back into the rebuilt looks.
    m_looks.SetText(m_label);
    SetClipToParent(clipToParent);
    MatchChildren(*descriptor);
    m_reapplying = false;

    Layout();
    ProcessConditions();
}

// A top-level control stays where its window is: the new layout keeps the kinds and anchors of
// the skin but takes absolute values that put it at its present place.
void LControl::KeepWindowPlace(LLayoutDescriptor& layout) const
{
    // A reference other than ParentFrame or Sibling keeps an empty span at origin 0. The absolute
    // position is set to the present anchor point; e.g. position 200, size 100, anchor 0.5 and
    // origin 0 give 250, from which Place subtracts 0.5 × 100.
    for (const bool xAxis : {true, false})
    {
        AxisPosition& position = xAxis ? layout.positionX : layout.positionY;
        AxisSize& size = xAxis ? layout.sizeX : layout.sizeY;
        AxisLayout::Span reference;
        if (position.reference == PositionReference::ParentFrame)
            reference = GetFrames(xAxis).parentFrame;
        else if (position.reference == PositionReference::Sibling)
            reference = GetSiblingSpan(position.referenceName, xAxis);
        const AxisLayout::Extent present = AxisOf(m_rect, xAxis);
        position.relative = 0.0f;
        position.absolute = present.position - reference.origin + position.anchor * present.size;
        size.relative = 0.0f;
        size.absolute = present.size;
    }
}

void LControl::MatchChildren(const LControlDescriptor& descriptor)
{
    std::vector<RCPtr<LControl>> kept;
    kept.reserve(descriptor.children.GetCount());
    std::vector<RCPtr<LControl>> previous = m_children.GetCreationOrder();
    for (LControlDescriptor* childDescriptor : descriptor.children)
    {
        // The search runs from the end, so with duplicate names the latest child matches. A
        // matched entry is moved out and left null in previous, so each child is matched at most
        // once.
        const auto existing = std::find_if(previous.rbegin(), previous.rend(),
                                           [&childDescriptor](const auto& child)
                                           { return child && child->m_name == childDescriptor->name; });
        if (existing != previous.rend())
        {
            // ApplyDescriptor reapplies when the child is already created, so the child keeps its
            // state and its own children.
            AdoptChildDescriptor(**existing, childDescriptor);
            kept.push_back(std::move(*existing));
        }
        else if (ReadCreateParameter(*childDescriptor, DeferCreateParameter) != True)
        {
            LControlFactory* factory = GetFactory();
            if (factory != nullptr)
                kept.push_back(factory->CreateControl(RCPtr<LControl>(this), childDescriptor));
        }
    }
    // Children made by the control's class rather than from the skin (a list's items) stay,
    // after those the skin names.
    for (RCPtr<LControl>& child : previous)
    {
        // Null entries were taken above; any other child stays, including one whose name the new
        // skin no longer lists.
        if (child)
            kept.push_back(std::move(child));
    }
    // Reorder bumps the version, so stacking and tab orders are rebuilt for the new list.
    m_children.Reorder(std::move(kept));
}

void LControl::AdoptChildDescriptor(LControl& child, const RCPtr<LControlDescriptor>& descriptor)
{
    child.ApplyDescriptor(descriptor);
}

void LControl::CreateChildren(const LControlDescriptor& descriptor)
{
    // Existing children are released first and lose their parent pointer, so running creation
    // twice does not keep the old ones.
    m_children.Clear();
    LControlFactory* factory = GetFactory();
    if (factory != nullptr)
    {
        for (LControlDescriptor* childDescriptor : descriptor.children)
        {
            // A child whose DEFER_CREATE parameter normalizes to true is skipped here.
            if (ReadCreateParameter(*childDescriptor, DeferCreateParameter) != True)
                factory->CreateControl(RCPtr<LControl>(this), childDescriptor);
        }
    }
    Layout();
}

void LControl::ApplyCreateParameters()
{
    // The value goes through SetValue, which clamps it to [0, 1]; no notification leaves before
    // creation completes.
    if (HasCreateParameter(InitialValueParameter))
        SetValue(SkinValues::ReadReal(Narrow(GetCreateParameter(InitialValueParameter))));
    // A choice made through SetNotFocusable outlasts new descriptors. Otherwise the parameter
    // decides, and without the parameter a negative tab stop means not focusable.
    if (m_notFocusableChoice)
        ApplyNotFocusable(*m_notFocusableChoice);
    else if (HasCreateParameter(NotFocusableParameter))
        ApplyNotFocusable(GetCreateParameter(NotFocusableParameter) == True);
    else
        ApplyNotFocusable(m_layout->tabStop < 0);
    // The same precedence holds for the parent tooltip: a program's choice first, then the
    // parameter.
    m_usesParentTooltip =
        m_usesParentTooltipChoice.value_or(GetCreateParameter(UseParentTooltipParameter) == True);
    m_wantsTab = GetCreateParameter(WantsTabParameter) == True;
}

StringW LControl::ReadCreateParameter(const LControlDescriptor& descriptor, const wchar_t* key)
{
    StringW value;
    // A missing key and a missing parameter set both give an empty string, which never equals
    // True.
    if (descriptor.createParameters && descriptor.createParameters->GetString(key, value))
        return Normalized(value);
    return {};
}

StringW LControl::GetCreateParameter(const wchar_t* key) const
{
    return m_descriptor ? ReadCreateParameter(*m_descriptor, key) : StringW();
}

// Only presence counts here, so a key with an empty value is still present.
bool LControl::HasCreateParameter(const wchar_t* key) const
{
    StringW value;
    return m_descriptor && m_descriptor->createParameters &&
           m_descriptor->createParameters->GetString(key, value);
}

void LControl::TakeFontSettings()
{
    // The cached font is dropped so that GetFont builds it from the new settings on its next call.
    m_fontSettings = {};
    if (m_descriptor && m_descriptor->skin)
    {
        const LSkinDescriptor& skin = *m_descriptor->skin;
        m_fontSettings = {skin.fontName, skin.fontSize, skin.fontStyle, skin.fontInheritsFromParent,
                          skin.fontSizeIsRelative};
    }
    m_font = nullptr;
}

// Every control starts showing its first slot; its class selects others as its state changes.
void LControl::BuildLooks()
{
    // Only the X overflow decides whether looks wrap text.
    const bool wrap = m_layout->textOverflowX == LLayoutDescriptor::TextOverflow::Wrap;
    if (m_descriptor->skin && m_descriptor->skin->lookList)
        m_looks.Build(*m_descriptor->skin->lookList, wrap, GetFont());
    else
        m_looks.Build(LLookList(), wrap, GetFont());
    // Looks are sized to the present rectangle rounded to whole pixels; SetRect keeps them in step
    // afterwards.
    m_looks.SetSize(RoundToInt(m_rect.width), RoundToInt(m_rect.height));
    if (m_looks.GetLookCount() > 0)
        m_looks.SelectLook(0);
}

void LControl::SetLabelFromStringTable()
{
    StringW label;
    // SetText is called with layOut false, so taking the label does not lay the control out;
    // ApplyFirstDescriptor runs Layout right after.
    if (m_stringTable && m_stringTable->GetString(LabelEntry, label))
        SetText(label, false);
}

// ---------------------------------------------------------------------------------------------
// Tree

IRootWindow* LControl::GetRootWindow() const
{
    // Only the top-level control holds the window pointer, so the walk goes to the top of the
    // tree.
    const LControl* top = this;
    while (top->m_parent != nullptr)
        top = top->m_parent;
    return top->m_rootWindow;
}

HRESULT LControl::AttachToRootWindow(IRootWindow* window)
{
    // Only a top-level control can attach; a child gets E_FAIL. Passing null detaches, and no
    // title is set.
    if (m_parent != nullptr)
        return E_FAIL;
    MoveIdleTicks(m_rootWindow, window);
    m_rootWindow = window;
    if (window != nullptr)
        window->SetTitle(m_label);
    return S_OK;
}

LControl* LControl::GetChildAt(std::int32_t index, std::int32_t order) const
{
    // The const GetAt overload is reached from this const method; the children themselves are not
    // const.
    return const_cast<LControl*>(m_children.GetAt(index, order));
}

LControl* LControl::FindChild(const StringW& name) const
{
    const auto& children = m_children.GetCreationOrder();
    // The search runs newest first, so with two children of one name the later one is found.
    const auto found = std::find_if(children.rbegin(), children.rend(),
                                    [&name](const RCPtr<LControl>& child) { return child->m_name == name; });
    return found != children.rend() ? found->Get() : nullptr;
}

void LControl::RemoveChild(LControl* child)
{
    // Nothing happens for null or for a control that is not a direct child.
    if (child == nullptr || child->m_parent != this)
        return;
    // The window must not go on pointing into a subtree that leaves it.
    child->GiveUpFocus();
    child->ReleaseCapture();
    const RCPtr<LControl> removed = m_children.Remove(child);
    if (!removed)
        return;
    // The invalidation runs while the parent pointer still leads to the window, so the area the
    // child leaves gets repainted.
    removed->Invalidate();
    removed->m_parent = nullptr;
    // The parent's unclipped count drops for an unclipped child, matching the increment made when
    // it was set up.
    if (!removed->m_layout->clipToParent)
        --m_unclippedChildren;
}

// ---------------------------------------------------------------------------------------------
// Layout

LControl::AxisFrames LControl::GetFrames(bool xAxis) const
{
    // A control with neither a parent nor a window gets empty frames and no scroll offset.
    AxisFrames frames;
    if (m_parent != nullptr)
    {
        const RectD client = m_parent->GetClientRect();
        // Children are placed in client coordinates, so the parent frame starts at minus the
        // client offset. With a client area at x 5, the origin is -5, and a child at 0 against the
        // frame lands on the parent's outer edge.
        frames.parentFrame = xAxis ? AxisLayout::Span{-client.x, m_parent->m_rect.width}
                                   : AxisLayout::Span{-client.y, m_parent->m_rect.height};
        frames.clientArea = {0.0, xAxis ? client.width : client.height};
        frames.scroll = AxisOf(m_parent->m_scrollOffset, xAxis);
    }
    else if (m_rootWindow != nullptr)
    {
        // For a top-level control the parent frame is the screen as the window reports it, and the
        // client area is the window's own.
        const RectD screen = m_rootWindow->GetScreenFrame();
        const RectD client = m_rootWindow->GetClientArea();
        frames.parentFrame =
            xAxis ? AxisLayout::Span{screen.x, screen.width} : AxisLayout::Span{screen.y, screen.height};
        frames.clientArea = {0.0, xAxis ? client.width : client.height};
    }
    return frames;
}

AxisLayout::Span LControl::GetSiblingSpan(const StringW& name, bool xAxis) const
{
    if (m_parent == nullptr)
    {
        // A top-level control's named reference is the pointer.
        return {m_rootWindow != nullptr ? AxisOf(m_rootWindow->GetPointerPosition(), xAxis) : 0.0, 0.0};
    }
    const LControl* sibling = m_parent->FindChild(name);
    // An unknown sibling name gives an empty span at 0.
    if (sibling == nullptr)
        return {};
    const AxisLayout::Extent extent = AxisOf(sibling->m_rect, xAxis);
    // A docked sibling's rectangle includes the parent's scroll offset, which Place added. Taking
    // it back puts the span in unscrolled coordinates like the other references.
    const double unscroll =
        IsDockedOn(*sibling->m_layout, xAxis) ? AxisOf(m_parent->m_scrollOffset, xAxis) : 0.0;
    return {extent.position - unscroll, extent.size};
}

RectD LControl::ComputeRect()
{
    // GetMinimumOfSelf sets the flag again when the text cannot fit.
    m_textCut = false;
    RectD rect;
    for (const bool xAxis : {true, false})
    {
        const AxisFrames frames = GetFrames(xAxis);
        const AxisPosition& position = xAxis ? m_layout->positionX : m_layout->positionY;
        const AxisSize& size = xAxis ? m_layout->sizeX : m_layout->sizeY;
        AxisLayout::Span positionReference;
        switch (position.reference)
        {
        case PositionReference::ParentFrame:
            positionReference = frames.parentFrame;
            break;
        case PositionReference::ClientArea:
            positionReference = frames.clientArea;
            break;
        case PositionReference::Sibling:
            positionReference = GetSiblingSpan(position.referenceName, xAxis);
            break;
        }
        AxisLayout::Span sizeReference;
        switch (size.reference)
        {
        case SizeReference::ParentFrame:
            sizeReference = frames.parentFrame;
            break;
        case SizeReference::ClientArea:
            sizeReference = frames.clientArea;
            break;
        case SizeReference::Sibling:
            sizeReference = GetSiblingSpan(size.referenceName, xAxis);
            break;
        case SizeReference::Self:
            break;
        }
        const AxisLayout::Extent placed = AxisLayout::Place(position, positionReference, size, sizeReference,
                                                            IsDockedOn(*m_layout, xAxis), frames.scroll);
        // Each axis is placed and rounded on its own; the limits below see rounded edges.
        SetAxis(rect, xAxis, AxisLayout::RoundEdges(placed));
    }
    // Limits run after both axes are placed, and X comes first, so the Y pass measures text height
    // at the width the X limits settled.
    for (const bool xAxis : {true, false})
        ApplyLimits(xAxis, rect);
    // Snapping comes last, so the result always has whole-pixel edges.
    for (const bool xAxis : {true, false})
        SetAxis(rect, xAxis, AxisLayout::SnapToPixels(AxisOf(rect, xAxis)));
    return rect;
}

void LControl::ApplyLimits(bool xAxis, RectD& rect)
{
    const AxisLimit& minimum = xAxis ? m_layout->minX : m_layout->minY;
    const AxisLimit& maximum = xAxis ? m_layout->maxX : m_layout->maxY;
    const float anchor = xAxis ? m_layout->positionX.anchor : m_layout->positionY.anchor;
    AxisLayout::Extent extent = AxisOf(rect, xAxis);
    // A minimum without a control reference uses its absolute value widened for the text. A named
    // minimum applies only when there are children, since it refers to them.
    if (!minimum.refersToControl)
    {
        const double needed = GetMinimumOfSelf(xAxis, rect, maximum);
        if (extent.size < needed)
            AxisLayout::ResizeAroundAnchor(extent, anchor, needed);
    }
    else if (m_children.GetCount() > 0)
        ApplyNamedLimit(xAxis, minimum, true, extent);
    if (!maximum.refersToControl)
    {
        // An absolute maximum of 0 means no maximum.
        if (maximum.absolute != 0.0 && extent.size > maximum.absolute)
            AxisLayout::ResizeAroundAnchor(extent, anchor, maximum.absolute);
    }
    else if (m_children.GetCount() > 0)
        ApplyNamedLimit(xAxis, maximum, false, extent);
    SetAxis(rect, xAxis, extent);
}

// The minimum's absolute part, widened (or heightened) so that the label fits the shown look's
// text box when the text overflow on this axis lets the text size the control.
double LControl::GetMinimumOfSelf(bool xAxis, const RectD& rect, const AxisLimit& maximum)
{
    const AxisLimit& minimum = xAxis ? m_layout->minX : m_layout->minY;
    double needed = minimum.absolute;
    const auto overflow = xAxis ? m_layout->textOverflowX : m_layout->textOverflowY;
    // Clipping on this axis, or wrapping along X, leaves the size to the skin; wrapping does not
    // stop the text's height from growing the control on Y.
    if (overflow == LLayoutDescriptor::TextOverflow::Clip ||
        (xAxis && overflow == LLayoutDescriptor::TextOverflow::Wrap))
        return needed;
    const RCPtr<LLook> look = m_looks.GetLook(-1);
    if (!look || !look->HasText())
        return needed;
    const TextProperties& text = look->GetDescriptor()->text;
    const double size = xAxis ? rect.width : rect.height;
    const double nearRelative = xAxis ? text.leftRel : text.topRel;
    const double farRelative = xAxis ? text.rightRel : text.bottomRel;
    // The text box scales with the control: (farRel × size + farAbs) − (nearRel × size + nearAbs).
    const double box = (farRelative * size + (xAxis ? text.rightAbs : text.bottomAbs)) -
                       (nearRelative * size + (xAxis ? text.leftAbs : text.topAbs));
    double content = 0.0;
    if (xAxis)
        content = look->GetNaturalTextWidth();
    else
    {
        // The height is measured for the text wrapped at the box width of the present rectangle.
        const double width =
            (text.rightRel * rect.width + text.rightAbs) - (text.leftRel * rect.width + text.leftAbs);
        content = look->GetTextHeightForWidth(static_cast<std::int32_t>(RoundHalfAway(width)));
    }
    // The missing part is rounded up to whole pixels; text that fits leaves the minimum unchanged.
    const double excess = std::ceil(content - box);
    if (excess <= 0.0)
        return needed;
    // A box that does not grow with the control can never fit more text.
    if (farRelative - nearRelative <= 0.0)
    {
        m_textCut = m_textCut || xAxis;
        return needed;
    }
    // Each pixel of size adds (farRel − nearRel) to the box, so the missing pixels are divided by
    // that. E.g. size 100, rel 0 to 1, absolutes 10 and −10 give a box of 80; text 95 wide gives
    // excess 15 and a needed size of 115.
    needed = std::max(needed, size + std::ceil(excess / (farRelative - nearRelative)));
    // Only X is capped by an absolute maximum here, which marks the text as cut; the Y maximum is
    // applied afterwards by ApplyLimits.
    if (xAxis && !maximum.refersToControl && maximum.absolute > 0.0 && needed > maximum.absolute)
    {
        needed = maximum.absolute;
        m_textCut = true;
    }
    return needed;
}

void LControl::ApplyNamedLimit(bool xAxis, const AxisLimit& limit, bool minimum,
                               AxisLayout::Extent& extent) const
{
    // The name Children means all children only when no child is called that.
    const bool allChildren =
        FindChild(limit.referenceName) == nullptr && limit.referenceName == AllChildrenReference;
    // For a minimum, unclipped children are left out of the bounding box.
    const RectD reference = GetNamedReferenceRect(limit.referenceName, allChildren && minimum);
    const AxisLayout::Extent span = AxisOf(reference, xAxis);
    // An empty reference, from an unknown name or no counted children, leaves the extent
    // unchanged.
    if (span.size <= 0.0)
        return;
    // The limit's relative part scales the reference's size and starts at its position; the
    // absolute part is added on top.
    double target = limit.relative * span.size + span.position + limit.absolute;
    if (allChildren)
    {
        // The client area, not the whole control, must hold the children: add the margin beyond it.
        const RectD client = GetClientRect();
        // The margin beyond the client area is added; e.g. a width of 200 with the client area
        // ending at 190 adds 10.
        target += xAxis ? m_rect.width - client.GetRight() : m_rect.height - client.GetBottom();
    }
    const float anchor = xAxis ? m_layout->positionX.anchor : m_layout->positionY.anchor;
    const double end = extent.position + extent.size;
    // A minimum pushes out whichever edge lies inside the target, while a maximum only pulls in
    // the far edge. MoveFarEdge and MoveNearEdge leave the extent as it is for an anchor outside
    // their ranges.
    if (minimum && end < target)
        AxisLayout::MoveFarEdge(extent, anchor, target);
    else if (minimum && extent.position > target)
        AxisLayout::MoveNearEdge(extent, anchor, target);
    else if (!minimum && end > target)
        AxisLayout::MoveFarEdge(extent, anchor, target);
}

// A named child's rectangle, or the bounding box of the children, in this control's parent's
// coordinates.
RectD LControl::GetNamedReferenceRect(const StringW& name, bool onlyClipped) const
{
    const RectD client = GetClientRect();
    const auto place = [this, &client](const LControl& child)
    {
        // Children are placed in this control's scrolled client coordinates; adding this control's
        // position and client origin and taking off the scroll gives the parent's coordinates.
        RectD area = Offset(child.m_rect, m_rect.x + client.x - m_scrollOffset.x,
                            m_rect.y + client.y - m_scrollOffset.y);
        if (child.m_layout->dockedX)
            area.x -= m_scrollOffset.x;
        if (child.m_layout->dockedY)
            area.y -= m_scrollOffset.y;
        return area;
    };
    if (const LControl* child = FindChild(name))
        return place(*child);
    if (name != AllChildrenReference)
        return {};
    bool any = false;
    // With no counted child the result is an empty rectangle at 0, which ApplyNamedLimit ignores.
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
    {
        if (onlyClipped && !child->m_layout->clipToParent)
            continue;
        const RectD area = place(*child);
        left = any ? std::min(left, area.x) : area.x;
        top = any ? std::min(top, area.y) : area.y;
        right = any ? std::max(right, area.GetRight()) : area.GetRight();
        bottom = any ? std::max(bottom, area.GetBottom()) : area.GetBottom();
        any = true;
    }
    return {left, top, right - left, bottom - top};
}

HRESULT LControl::Layout()
{
    // E_FAIL before a descriptor gave a layout, and for a created top-level control without a
    // window, which has nothing to lay out against.
    if (!m_layout)
        return E_FAIL;
    if (m_parent == nullptr && m_created && m_rootWindow == nullptr)
        return E_FAIL;
    SetRect(ComputeRect());
    return S_OK;
}

bool LControl::SetLayout(const AxisPosition& positionX, const AxisSize& sizeX, const AxisPosition& positionY,
                         const AxisSize& sizeY)
{
    const auto samePosition = [](const AxisPosition& a, const AxisPosition& b)
    {
        return a.anchor == b.anchor && a.reference == b.reference && a.referenceName == b.referenceName &&
               a.relative == b.relative && a.absolute == b.absolute;
    };
    const auto sameSize = [](const AxisSize& a, const AxisSize& b)
    {
        return a.reference == b.reference && a.referenceName == b.referenceName && a.relative == b.relative &&
               a.absolute == b.absolute;
    };
    // Fields are compared exactly, so any change lays out again; four unchanged axes return false
    // without a layout.
    if (samePosition(positionX, m_layout->positionX) && samePosition(positionY, m_layout->positionY) &&
        sameSize(sizeX, m_layout->sizeX) && sameSize(sizeY, m_layout->sizeY))
        return false;
    m_layout->positionX = positionX;
    m_layout->sizeX = sizeX;
    m_layout->positionY = positionY;
    m_layout->sizeY = sizeY;
    Layout();
    return true;
}

bool LControl::SetRect(const RectD& rect)
{
    // An equal rectangle changes nothing and returns false, which lets LayOutLaterSiblings go on
    // to the next sibling.
    if (rect == m_rect)
        return false;
    // Invalidating before and after the change repaints both the old area and the new one.
    Invalidate();
    const bool resized = rect.width != m_rect.width || rect.height != m_rect.height;
    BeginChange();
    m_rect = rect;
    m_looks.SetSize(RoundToInt(rect.width), RoundToInt(rect.height));
    EndChange();

    // Only a change in size moves the children; a pure move leaves their rectangles, which are
    // relative to this control, as they are.
    if (resized && !m_reapplying)
    {
        // Children place themselves in the new size first, so limits that refer to them see it;
        // if those limits then change the size again, the children follow once more.
        m_reapplying = true;
        LayOutChildren();
        const RectD laidOutFor = m_rect;
        Layout();
        if (m_rect.width != laidOutFor.width || m_rect.height != laidOutFor.height)
            LayOutChildren();
        m_reapplying = false;
    }
    // A child lays out its later siblings and tells its parent; a top-level control moves its
    // window to the new rectangle instead.
    if (m_parent != nullptr)
    {
        LayOutLaterSiblings();
        m_parent->ChildRectChanged(*this);
    }
    else if (m_rootWindow != nullptr)
        m_rootWindow->MoveClientArea(m_rect);
    // A control with no area cannot be seen, so it gives up the focus.
    if (m_rect.width <= 0.0 || m_rect.height <= 0.0)
        GiveUpFocus();
    Invalidate();
    // Conditions are processed only once the control is created; during creation CompleteCreation
    // runs them at the end.
    if (m_created)
        ProcessConditions();
    return true;
}

void LControl::LayOutChildren()
{
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
        child->ParentResized();
}

// Later siblings may be placed against this one; the first that moves carries the chain on. A
// parent that is laying out all its children in order does not need the chain.
void LControl::LayOutLaterSiblings()
{
    if (m_parent->m_reapplying)
        return;
    const auto& siblings = m_parent->m_children.GetCreationOrder();
    auto next = std::find_if(siblings.begin(), siblings.end(),
                             [this](const auto& child) { return child.Get() == this; });
    if (next == siblings.end())
        return;
    for (++next; next != siblings.end(); ++next)
    {
        // The counted pointer keeps the sibling alive through its own SetRect. A sibling whose
        // rectangle changed lays out the ones after it itself, so the loop stops there.
        const RCPtr<LControl> sibling = *next;
        if (sibling->m_layout && sibling->SetRect(sibling->ComputeRect()))
            break;
    }
}

void LControl::ParentResized()
{
    Layout();
}

void LControl::ScrollOffsetChanged()
{
    // Only docked controls follow the scroll offset; the others move with the scrolled content
    // through their parent's drawing.
    if (m_layout->dockedX || m_layout->dockedY)
        Layout();
}

HRESULT LControl::SetScrollOffset(const PointD& offset)
{
    // An unchanged offset returns S_FALSE and touches nothing.
    if (offset == m_scrollOffset)
        return S_FALSE;
    m_scrollOffset = offset;
    // Children are told first, then the whole control is repainted, since the content moved.
    for (const RCPtr<LControl>& child : m_children.GetCreationOrder())
        child->ScrollOffsetChanged();
    Invalidate();
    return S_OK;
}

RectD LControl::GetClientRect() const
{
    const RCPtr<LLook> look = m_looks.GetLook(-1);
    // Without a shown look the client area is the whole control.
    if (!look)
        return {0.0, 0.0, m_rect.width, m_rect.height};
    const RectL client = look->GetClientRect();
    return {static_cast<double>(client.x), static_cast<double>(client.y), static_cast<double>(client.width),
            static_cast<double>(client.height)};
}

PointD LControl::GetOriginInTopLevel() const
{
    PointD origin;
    // Each level adds its position and its parent's client origin and takes off the parent's
    // scroll, stopping below the top-level control, whose own position is not added.
    for (const LControl* control = this; control->m_parent != nullptr; control = control->m_parent)
    {
        const LControl& parent = *control->m_parent;
        const RectD client = parent.GetClientRect();
        origin.x += control->m_rect.x + client.x - parent.m_scrollOffset.x;
        origin.y += control->m_rect.y + client.y - parent.m_scrollOffset.y;
    }
    return origin;
}

bool LControl::TextCanSize() const
{
    // Text can size the control when either axis has a minimum not tied to a control and does not
    // clip; SetText lays out only then.
    return (!m_layout->minX.refersToControl &&
            m_layout->textOverflowX != LLayoutDescriptor::TextOverflow::Clip) ||
           (!m_layout->minY.refersToControl &&
            m_layout->textOverflowY != LLayoutDescriptor::TextOverflow::Clip);
}

// ---------------------------------------------------------------------------------------------
// State

bool LControl::IsVisible(bool recursive) const
{
    // A control with no width or no height counts as hidden; the recursive form asks every
    // ancestor too.
    if (!m_layout || !m_layout->visible || m_rect.width <= 0.0 || m_rect.height <= 0.0)
        return false;
    return !recursive || m_parent == nullptr || m_parent->IsVisible(true);
}

bool LControl::SetVisible(bool visible)
{
    // An unchanged flag returns the present visibility without side effects.
    if (m_layout->visible == visible)
        return IsVisible(true);
    if (!visible)
        Invalidate();
    m_layout->visible = visible;
    if (visible)
        Invalidate();
    // A shown control may take the focus its parent holds, and a hidden one gives its focus up.
    if (visible)
        TakeFocusFromParent();
    else
        GiveUpFocus();
    ProcessConditions();
    return IsVisible(true);
}

bool LControl::IsEnabled(bool recursive) const
{
    if (!m_layout || !m_layout->enabled)
        return false;
    return !recursive || m_parent == nullptr || m_parent->IsEnabled(true);
}

void LControl::SetEnabled(bool enabled)
{
    if (m_layout->enabled == enabled)
        return;
    m_layout->enabled = enabled;
    if (enabled)
        TakeFocusFromParent();
    else
        GiveUpFocus();
    ProcessConditions();
    Invalidate();
}

void LControl::ApplyNotFocusable(bool notFocusable)
{
    m_notFocusable = notFocusable;
    std::int32_t& tabStop = m_layout->tabStop;
    // Tab stops are stored negated while not focusable, so the order can come back: 3 becomes −3
    // and returns to 3, while 0 becomes −1 and returns as 1.
    if (notFocusable && tabStop >= 0)
        tabStop = tabStop == 0 ? -1 : -tabStop;
    else if (!notFocusable && tabStop < 0)
        tabStop = -tabStop;
}

void LControl::SetNotFocusable(bool notFocusable)
{
    m_notFocusableChoice = notFocusable;
    ApplyNotFocusable(notFocusable);
    // Touching the parent's list makes its tab order rebuild with the new sign.
    if (m_parent != nullptr)
        m_parent->m_children.Touch();
    if (notFocusable && HasFocus())
        GiveUpFocus();
}

// A control shown or enabled under a parent that holds the focus takes it over.
void LControl::TakeFocusFromParent()
{
    if (m_parent != nullptr && m_parent->HasFocus() && CanTakeFocus())
        SetFocus(true);
}

bool LControl::IsNotFocusableInTree() const
{
    // The walk checks each control up to and including the first that stops inheritance.
    for (const LControl* control = this; control != nullptr; control = control->m_parent)
    {
        if (control->m_notFocusable)
            return true;
        if (control->m_stopsFocusInheritance)
            break;
    }
    return false;
}

void LControl::SetClipToParent(bool clip)
{
    if (m_layout->clipToParent == clip)
        return;
    m_layout->clipToParent = clip;
    if (m_parent != nullptr)
    {
        // The parent's unclipped count and its stacking order both follow the new setting.
        m_parent->m_unclippedChildren += clip ? -1 : 1;
        m_parent->m_children.Touch();
    }
    Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Value

double LControl::GetScaledValue() const
{
    // The exponential form is min × (max/min)^value, so 20 to 20000 at 0.5 gives about 632; the
    // linear form interpolates.
    if (m_mapping == ValueMapping::Exponential)
        return m_minimum * std::pow(m_maximum / m_minimum, m_value);
    return m_minimum + (m_maximum - m_minimum) * m_value;
}

void LControl::SetValue(double value)
{
    // The stored value is normalized to [0, 1]; an equal value sends nothing.
    const double clamped = std::clamp(value, 0.0, 1.0);
    if (clamped == m_value)
        return;
    m_value = clamped;
    ValueChanged();
    // The notification carries both the normalized value and the scaled one.
    SendNotification(Nid::ValueChange, MakeRC<LValueParam>(m_value, GetScaledValue()).Get());
}

HRESULT LControl::SetValueRange(double minimum, double maximum, std::int32_t mapping)
{
    if (mapping != static_cast<std::int32_t>(ValueMapping::Linear) &&
        mapping != static_cast<std::int32_t>(ValueMapping::Exponential))
        return E_INVALIDARG;
    // The exponential form divides by the minimum and raises the ratio to a power, so both ends
    // must be positive.
    if (mapping == static_cast<std::int32_t>(ValueMapping::Exponential) && (minimum <= 0.0 || maximum <= 0.0))
        return E_INVALIDARG;
    m_minimum = minimum;
    m_maximum = maximum;
    m_mapping = static_cast<ValueMapping>(mapping);
    return S_OK;
}

HRESULT LControl::SetAspect(double widthFactor, double heightFactor, std::int32_t mode)
{
    // Mode 0 turns the aspect off, mode 1 needs positive factors, and any other mode gives
    // E_INVALIDARG.
    if (mode == 0)
    {
        m_aspectWidth = m_aspectHeight = 0.0;
        return S_OK;
    }
    if (mode != 1 || widthFactor <= 0.0 || heightFactor <= 0.0)
        return E_INVALIDARG;
    m_aspectWidth = widthFactor;
    m_aspectHeight = heightFactor;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Appearance

ConstRCPtr<LFont> LControl::GetFont() const
{
    // The font is cached until TakeFontSettings clears it.
    if (m_font)
        return m_font;
    ConstRCPtr<LFont> base;
    if (m_fontSettings.inheritsFromParent && m_parent != nullptr)
        base = m_parent->GetFont();
    else if (IControlHost* host = IControlHost::GetCurrent())
        base = host->GetDefaultFont();
    // With no host font, a 9-point font with an empty name and style 0 is used.
    if (!base)
        base = LFont::GetFont(L"", 9.0f, 0);
    const StringW name = m_fontSettings.name.IsEmpty() ? base->GetName() : m_fontSettings.name;
    float size = base->GetSize();
    // A relative size multiplies the base, so 1.5 on a 10-point base gives 15; 0 or less keeps the
    // base size, and style −1 takes the base style.
    if (m_fontSettings.size > 0.0f)
        size = m_fontSettings.sizeIsRelative ? base->GetSize() * m_fontSettings.size : m_fontSettings.size;
    const std::int32_t style = m_fontSettings.style == -1 ? base->GetStyle() : m_fontSettings.style;
    m_font = LFont::GetFont(name, size, style);
    return m_font;
}

bool LControl::SetText(const StringW& text, bool layOut)
{
    if (text == m_label)
        return false;
    // The label of a top-level control is also its window's title.
    if (m_parent == nullptr && m_rootWindow != nullptr)
        m_rootWindow->SetTitle(text);
    m_label = text;
    m_looks.SetText(text);
    if (layOut && TextCanSize())
        Layout();
    Invalidate();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void LControl::Draw(LRenderer& renderer, std::span<const RectL> update)
{
    if (!IsVisible())
        return;
    // Opacity multiplies down the tree, so 0.5 under 0.5 draws at 0.25; the renderer's value is
    // put back after the children.
    const float opacity = renderer.GetOpacity();
    renderer.SetOpacity(opacity * m_opacity);
    m_looks.Draw(renderer, update, m_labelScrolls ? m_scrollOffset : PointD{},
                 [this, &renderer, update] { DrawContent(renderer, update); });
    DrawChildren(renderer, update);
    renderer.SetOpacity(opacity);
}

void LControl::DrawChildren(LRenderer& renderer, std::span<const RectL> update)
{
    const RectD client = GetClientRect();
    const PointD origin = renderer.GetOrigin();
    for (std::int32_t i = 0; i < m_children.GetCount(); ++i)
    {
        // Children are painted in stacking order, so unclipped children come last and lie on top.
        LControl& child = *m_children.GetAt(i, ChildControlList::Stacking);
        if (!child.IsVisible())
            continue;
        const RectD area = Offset(child.m_rect, client.x - m_scrollOffset.x, client.y - m_scrollOffset.y);
        // A child whose area, in renderer coordinates, meets no update rectangle is skipped with
        // its whole subtree.
        if (!Meets(Offset(area, origin.x, origin.y), update))
            continue;
        // A clipped child is pushed with this control's client area; an unclipped one gets its
        // area in absolute coordinates and the clip flag false.
        if (child.m_layout->clipToParent)
            renderer.PushState(area, client, nullptr, true);
        else
        {
            // Unclipped children may draw beyond this control, over its siblings.
            const RectD absolute = Offset(area, origin.x, origin.y);
            renderer.PushState(absolute, {0.0, 0.0, area.width, area.height}, nullptr, false);
        }
        child.Draw(renderer, update);
        renderer.PopState();
    }
}

void LControl::Invalidate()
{
    // The whole control, in its own coordinates.
    Invalidate({0.0, 0.0, m_rect.width, m_rect.height});
}

void LControl::Invalidate(const RectD& area, bool clipped)
{
    RectD target = area;
    const LControl* control = this;
    for (; control->m_parent != nullptr; control = control->m_parent)
    {
        const LControl& parent = *control->m_parent;
        const RectD client = parent.GetClientRect();
        // Each level moves the area into its parent's coordinates. Clipping to the client area
        // applies only while every control passed so far is clipped.
        target = Offset(target, control->m_rect.x + client.x - parent.m_scrollOffset.x,
                        control->m_rect.y + client.y - parent.m_scrollOffset.y);
        // A control drawn beyond its parent (an open list) is beyond every ancestor's clip too.
        if (!control->m_layout->clipToParent)
            clipped = false;
        if (clipped)
            target = Intersect(target, client);
        // An area clipped away entirely leaves nothing to repaint.
        if (IsEmpty(target))
            return;
    }
    // Nothing reaches a window for a tree that is not attached; the top-level control's position
    // turns the area into window client coordinates.
    if (control->m_rootWindow != nullptr && !IsEmpty(target))
        control->m_rootWindow->Invalidate(Offset(target, control->m_rect.x, control->m_rect.y));
}

// ---------------------------------------------------------------------------------------------
// Notifications

HRESULT LControl::SendNotification(const wchar_t* identifier, LRefCountedObject* parameter)
{
    if (!m_created)
        return S_FALSE;
    // The protector keeps this control alive if a receiver drops the last other reference during
    // distribution.
    const RCPtr<LControl> protector(this);
    const RCPtr<LNotification> notification = LNotification::Create(identifier, parameter);
    return Distribute(notification.Get());
}

HRESULT LControl::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    if (!m_created || notification == nullptr)
        return S_FALSE;
    // The identifier is interned once. Idle goes to OnIdle only while ticks are requested;
    // everything else goes to the base class.
    static const NotificationId idle = InternNotificationId(Nid::Idle);
    if (notification->GetIdentifier() == idle && m_idleTickRequests > 0)
    {
        const RCPtr<LControl> protector(this);
        OnIdle();
        return S_OK;
    }
    return LNotificationClient::Receive(sender, notification);
}

HRESULT LControl::ReleaseInternalReferences()
{
    // Registrations and distribution end before the base releases its references.
    UnregisterFromAll();
    ShutDownDistribution();
    return LRefCountedObject::ReleaseInternalReferences();
}

HRESULT LControl::PerformEdit(std::int32_t)
{
    // Classes that support edits override this; the base always throws a logic error.
    Throw<std::logic_error>("LControl::PerformEdit must be overridden",
                            ThrowSite{"Orvo::LControl::PerformEdit", "include\\../ControlBase/Control", 582});
}

} // namespace Orvo
