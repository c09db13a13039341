#pragma once

#include "framework/controlbase/AxisLayout.h"
#include "framework/controlbase/LControlDescriptor.h"
#include "framework/controlbase/LLayoutDescriptor.h"
#include "framework/controlbase/LMenuDescriptor.h"
#include "framework/controlbase/LStringTable.h"
#include "framework/controlbase/LookSet.h"
#include "framework/controlbase/UITarget.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/objectbase/LTaggableObject.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/CursorHandle.h"
#include "framework/renderer/Geometry.h"
#include "framework/renderer/LFont.h"
#include "framework/utilities/Result.h"
#include "framework/utilities/StringT.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Orvo
{

class IContextMenu;
class IRootWindow;
class LRenderer;

// The base of every visible element. A control is made from its descriptor by the factory: it
// copies the layout, builds one look per slot of the skin's look list, takes its font, label and
// create parameters, and creates its children, which it owns. It places itself (Layout), draws
// its looks through the renderer, and distributes its own notifications to the clients that
// registered with it. A top-level control is owned by the root window that hosts it.
//
// Life of a control:
//   | state        | entered by                                   | left by                  |
//   | constructed  | constructor (joins the parent's children)    | ApplyDescriptor          |
//   | applied      | ApplyDescriptor, CreateChildren, Initialize, | the create function sets |
//   |              | FinishCreation                               | the created flag         |
//   | created      | created flag set: notifications flow         | destruction              |
//   | re-applying  | ApplyDescriptor or a resize handed to the    | end of that operation    |
//   |              | children while created                       |                          |
class LControl : public LNotificationClient,
                 public LNotificationDistributor,
                 public virtual LTaggableObject,
                 public UITarget
{
public:
    // The children in creation order, with stacking and tab orders as index arrays rebuilt only
    // when the list has changed since they were last built.
    class ChildControlList
    {
    public:
        enum Order : std::int32_t
        {
            Creation = 0,
            // Bottom to top: clipped children first, then fewer docked axes, Z_Order, creation.
            Stacking = 1,
            // Ascending TabStop, then creation.
            Tab = 2,
        };

        std::int32_t GetCount() const { return static_cast<std::int32_t>(m_children.size()); }
        LControl* GetAt(std::int32_t index, std::int32_t order);
        const LControl* GetAt(std::int32_t index, std::int32_t order) const;
        const std::vector<RCPtr<LControl>>& GetCreationOrder() const { return m_children; }

        void Append(LControl* child);
        // Returns the removed child's reference so that it outlives the removal.
        RCPtr<LControl> Remove(LControl* child);
        void Clear();
        // Keeps the given children, in the given order, and drops the others.
        void Reorder(std::vector<RCPtr<LControl>> children);
        // A child's TabStop, Z_Order, clip or docking changed.
        void Touch() { ++m_version; }
        std::uint32_t GetVersion() const { return m_version; }

    private:
        const std::vector<std::int32_t>& GetIndexes(std::int32_t order) const;
        void RebuildIndexes() const;

        std::vector<RCPtr<LControl>> m_children;
        std::uint32_t m_version = 1;
        mutable std::uint32_t m_indexedVersion = 0;
        mutable std::vector<std::int32_t> m_stacking;
        mutable std::vector<std::int32_t> m_tabbing;
    };

    // The condition set: what the control's looks and clients react to.
    enum Condition : std::uint32_t
    {
        HasFocusCondition = 0x1,
        ContainsFocusCondition = 0x2,
        HoveredCondition = 0x4,
        CapturedCondition = 0x8,
        // Pressed: the button went down on the control and has not moved the drag threshold.
        LeftPressedCondition = 0x10,
        MiddlePressedCondition = 0x20,
        RightPressedCondition = 0x40,
        LeftDraggingCondition = 0x80,
        MiddleDraggingCondition = 0x100,
        RightDraggingCondition = 0x200,
        EnabledCondition = 0x400,
        VisibleCondition = 0x800,
        // Hovered, or a part of the control's subtree that it counts as itself is.
        SubtreeHoveredCondition = 0x1000,
    };

    enum class ValueMapping : std::int32_t
    {
        Linear = 0,
        Exponential = 1,
    };

    // The font settings of the skin descriptor, kept so a re-applied skin can change them.
    struct FontSettings
    {
        StringW name;
        float size = 0.0f;
        std::int32_t style = -1;
        bool inheritsFromParent = false;
        bool sizeIsRelative = false;
    };

    // Joins the parent's children (null for a top-level control) and finds the string table.
    LControl(LControl* parent, const StringW& name);
    ~LControl() override;

    // The factory's pattern for every registered class: construct, apply the descriptor (which
    // creates the children), Initialize, FinishCreation, then mark the control created.
    template <class T>
    static RCPtr<LControl> Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
    {
        RCPtr<T> control = MakeRC<T>(parent.Get(), descriptor->name);
        control->CompleteCreation(descriptor);
        return control;
    }

    // --- Identity and tree -------------------------------------------------------------------
    const StringW& GetName() const { return m_name; }
    const RCPtr<LControlDescriptor>& GetDescriptor() const { return m_descriptor; }
    const RCPtr<LLayoutDescriptor>& GetLayout() const { return m_layout; }
    LControl* GetParent() const { return m_parent; }
    // This control's window when it is top-level, else its top-level ancestor's.
    IRootWindow* GetRootWindow() const;
    // E_FAIL for a control that has a parent. A window gets the label as its title.
    HRESULT AttachToRootWindow(IRootWindow* window);
    ChildControlList& GetChildren() { return m_children; }
    const ChildControlList& GetChildren() const { return m_children; }
    std::int32_t GetChildCount() const { return m_children.GetCount(); }
    LControl* GetChildAt(std::int32_t index, std::int32_t order = ChildControlList::Creation) const;
    // The direct child created last under this name, or null.
    LControl* FindChild(const StringW& name) const;
    // As FindChild, but only a child of class T: the form views bind their named children with.
    template <class T> T* FindChild(const StringW& name) const { return dynamic_cast<T*>(FindChild(name)); }
    // Drops a child from the list (and so releases it unless someone else holds it).
    void RemoveChild(LControl* child);
    std::int32_t GetUnclippedChildCount() const { return m_unclippedChildren; }

    // --- Creation ----------------------------------------------------------------------------
    // A create parameter of a descriptor, trimmed and in lower case, or empty: how parents read
    // "DEFER_CREATE" from their children's descriptors.
    static StringW ReadCreateParameter(const LControlDescriptor& descriptor, const wchar_t* key);
    bool IsCreated() const { return m_created; }
    bool IsReapplying() const { return m_reapplying; }
    virtual void ApplyDescriptor(const RCPtr<LControlDescriptor>& descriptor);
    // Every child descriptor in order that is not "DEFER_CREATE", made through the factory.
    virtual void CreateChildren(const LControlDescriptor& descriptor);

    // --- Geometry and layout -----------------------------------------------------------------
    const RectD& GetRect() const { return m_rect; }
    // Stores a new rectangle and propagates it; false when it did not change.
    bool SetRect(const RectD& rect);
    // Computes the rectangle from the layout and applies it. E_FAIL without a layout, or for a
    // created top-level control without a window.
    HRESULT Layout();
    // Replaces the position and size records; true when any of them changed (and the control
    // was laid out again).
    bool SetLayout(const AxisPosition& positionX, const AxisSize& sizeX, const AxisPosition& positionY,
                   const AxisSize& sizeY);
    // The client part of the shown look, in the control's own coordinates: where children are
    // placed and clipped. Scroll views leave out the room their bars take.
    virtual RectD GetClientRect() const;
    const PointD& GetScrollOffset() const { return m_scrollOffset; }
    virtual HRESULT SetScrollOffset(const PointD& offset);
    // Where this control's (0, 0) lies in its top-level control's coordinates.
    PointD GetOriginInTopLevel() const;
    bool IsTextCut() const { return m_textCut; }
    // The label text moves with the scroll offset (a text box longer than its box).
    void SetLabelScrolls(bool scrolls) { m_labelScrolls = scrolls; }

    // --- State -------------------------------------------------------------------------------
    bool IsVisible(bool recursive = false) const;
    virtual bool SetVisible(bool visible);
    bool IsEnabled(bool recursive = true) const;
    virtual void SetEnabled(bool enabled);
    bool IsNotFocusable() const { return m_notFocusable; }
    // A choice made here (by the control's class or the program) outlasts every later skin: the
    // skin's TabStop and NOT_FOCUSABLE decide only for controls nobody chose for.
    virtual void SetNotFocusable(bool notFocusable);
    bool IsNotFocusableInTree() const;
    bool StopsFocusInheritance() const { return m_stopsFocusInheritance; }
    void SetStopsFocusInheritance(bool stops) { m_stopsFocusInheritance = stops; }
    bool WantsTab() const { return m_wantsTab; }
    bool UsesParentTooltip() const { return m_usesParentTooltip; }
    // Parts a composite control makes or finds (a list's rows) show its tooltip.
    // Like SetNotFocusable, a choice made here outlasts every later skin.
    void SetUsesParentTooltip(bool uses)
    {
        m_usesParentTooltipChoice = uses;
        m_usesParentTooltip = uses;
    }
    std::int32_t GetDragThreshold() const { return m_dragThreshold; }
    virtual void SetClipToParent(bool clip);
    std::uint32_t GetConditions() const { return m_conditions; }

    // --- Value -------------------------------------------------------------------------------
    double GetValue() const { return m_value; }
    double GetScaledValue() const;
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    ValueMapping GetMapping() const { return m_mapping; }
    // Clamps to 0..1; a change calls ValueChanged and sends "NID_VALUE_CHANGE".
    virtual void SetValue(double value);
    virtual HRESULT SetValueRange(double minimum, double maximum, std::int32_t mapping);
    // Mode 0 clears, mode 1 keeps width:height at the two positive factors.
    virtual HRESULT SetAspect(double widthFactor, double heightFactor, std::int32_t mode);

    // --- Appearance --------------------------------------------------------------------------
    LookSet& GetLooks() { return m_looks; }
    const LookSet& GetLooks() const { return m_looks; }
    HRESULT SetLookWeight(std::int32_t index, float weight, bool exclusive)
    {
        return m_looks.SetLookWeight(index, weight, exclusive);
    }
    HRESULT SelectLook(std::int32_t index) { return m_looks.SelectLook(index); }
    float GetOpacity() const { return m_opacity; }
    const FontSettings& GetFontSettings() const { return m_fontSettings; }
    // The skin's font settings over the parent's font or the default font.
    ConstRCPtr<LFont> GetFont() const;
    const StringW& GetLabel() const { return m_label; }
    // False when the text is unchanged. Lays the control out again when the text can size it.
    virtual bool SetText(const StringW& text, bool layOut = true);
    const RCPtr<LStringTable>& GetStringTable() const { return m_stringTable; }
    virtual StringW GetTooltipText() const { return m_tooltip; }
    void SetTooltipText(const StringW& text) { m_tooltip = text; }
    // The skin's top-level control that tooltips are made from, and the name they carry.
    static constexpr const wchar_t* TooltipName = L"toolTip";
    // Shown: makes the skin's top-level "toolTip" a child holding the tooltip text and starts it
    // (nothing without a text or such a descriptor). Not shown: ends the child "toolTip".
    void ShowTooltip(bool show);

    // --- Drawing -----------------------------------------------------------------------------
    // Draws the looks with weight above 0 and the control's own content, then the children in
    // stacking order; the renderer's origin is this control's top-left corner and the update
    // rectangles are in target coordinates.
    virtual void Draw(LRenderer& renderer, std::span<const RectL> update);
    // Asks the root window to repaint a rectangle given in this control's coordinates; clipped
    // keeps it inside the control and its ancestors' client areas.
    virtual void Invalidate(const RectD& area, bool clipped = true);
    void Invalidate();

    // --- Input ---------------------------------------------------------------------------------
    HRESULT OnPointerEntered() override;
    HRESULT OnPointerMoved(LPointWithModifiersParam* point) override;
    HRESULT OnButtonDown(LMouseButtonParam* press) override;
    HRESULT OnButtonUp(LMouseButtonParam* release) override;
    HRESULT OnPointerLeft() override;
    HRESULT StartCapture(std::int32_t button, double x, double y) override;
    HRESULT ReleaseCapture() override;
    HRESULT OnKey(LKeyParam* key) override;
    HRESULT OnVerticalWheel(LMouseWheelParam* wheel) override;
    HRESULT OnHorizontalWheel(LMouseWheelParam* wheel) override;
    HRESULT OnParentResized(double width, double height) override;
    bool AcceptsInput() override { return true; }
    HRESULT ReleaseFocus() override;

    bool HasFocus() const { return (m_conditions & HasFocusCondition) != 0; }
    bool ContainsFocus() const { return (m_conditions & ContainsFocusCondition) != 0; }
    bool IsHovered() const { return (m_conditions & HoveredCondition) != 0; }
    bool HasCapture() const { return (m_conditions & CapturedCondition) != 0; }
    // Focusable in tree, visible in tree and enabled in tree.
    bool CanTakeFocus() const;
    // The control, or (for containers) a descendant, can take the focus.
    bool CanFocusWithin() const;
    // The first (or last) child in tab order that can take the focus, or hand it on.
    LControl* GetFirstFocusableChild(bool forward) const;
    // Gives this control the keyboard focus, or hands the request to a child (containers) or the
    // parent. E_FAIL when the control holding the focus does not let it go.
    virtual HRESULT SetFocus(bool forward = true);
    // Containers answer true: the focus goes to one of their children.
    virtual bool PassesFocusToChildren() const { return false; }
    // The next child in tab order after current (wrapping) that is visible and enabled, or null.
    virtual LControl* GetNextTabStop(LControl* current, bool backwards);
    // Tab from a child: the focus moves to the next child that can take it, or up the tree.
    virtual HRESULT NavigateTab(LKeyParam* key, LControl* from);
    // A key a child did not use: offered to this control, then up the tree.
    virtual HRESULT HandleParentKey(LKeyParam* key, LControl* from);
    // Whether the point (control coordinates) hits the control: a shown look is not transparent there.
    virtual bool HitTest(const PointD& point) const;
    void SetSubtreeHovered(bool hovered);
    // Read by the drag operations; the mode resets to 0 whenever a left-button capture starts.
    void SetDragMode(std::int32_t mode, std::uint32_t flags);
    std::int32_t GetDragMode() const { return m_dragMode; }
    std::uint32_t GetDragFlags() const { return m_dragFlags; }
    void SetDragThreshold(std::int32_t pixels) { m_dragThreshold = pixels; }
    // Where the last capture started, in the parent's coordinates.
    const PointD& GetPressPoint() const { return m_pressPoint; }
    // Shown while the pointer is over the control; none keeps the window's.
    void SetCursor(Platform::CursorHandle cursor) { m_cursor = cursor; }
    // Counted requests: while any is outstanding, OnIdle runs on every idle pass of the window.
    void StartIdleTicks();
    void StopIdleTicks();
    bool HasIdleTicks() const { return m_idleTickRequests > 0; }
    // The application's clock, in seconds.
    static double GetElapsedSeconds();

    // --- Context menu and dropped files ---------------------------------------------------------
    // The items a right click shows: those the control set, else its string table's
    // "CONTEXT_MENU." entries (LMenuDescriptor::Load); null for none.
    RCPtr<LMenuDescriptor> GetContextMenu() const;
    void SetContextMenu(const RCPtr<LMenuDescriptor>& menu) { m_contextMenu = menu; }
    // Opens the current skin's top-level "contextMenu" in this control's window with a copy of the
    // items, lets OnContextMenu adjust them and shows it at the point (this control's
    // coordinates). S_FALSE without items; E_FAIL outside a window or when the skin's
    // "contextMenu" is no pop-up menu.
    HRESULT ShowContextMenu(const PointD& point);
    // Files dropped from the desktop at the point (this control's coordinates); S_FALSE passes
    // them to the parent.
    virtual HRESULT OnFilesDropped(const std::vector<StringW>& /*paths*/, const PointD& /*point*/)
    {
        return S_FALSE;
    }

    // --- Notifications -----------------------------------------------------------------------
    // Distributes to this control's clients once it is created; holds a reference to itself
    // across the call so a receiver may release it.
    HRESULT SendNotification(const wchar_t* identifier, LRefCountedObject* parameter = nullptr);
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;
    HRESULT ReleaseInternalReferences() override;

    // Edit operations (0 delete, 1 cut, 2 copy, 3 paste) reach the focused control's edit target;
    // a composite control names the child that edits for it. Controls that support editing
    // override PerformEdit; the base raises a logic error.
    virtual bool SupportsEditing() const { return false; }
    virtual LControl* GetEditTarget() { return this; }
    virtual bool IsEditPossible(std::int32_t /*command*/) { return false; }
    virtual HRESULT PerformEdit(std::int32_t command);

protected:
    // The create function's steps after construction.
    void CompleteCreation(const RCPtr<LControlDescriptor>& descriptor);
    // Registers the control's own handlers; views find their named children here.
    virtual void Initialize() {}
    virtual void ApplyCreateParameters();
    // A child keeps its place and state under a re-applied skin by applying its new descriptor.
    virtual void AdoptChildDescriptor(LControl& child, const RCPtr<LControlDescriptor>& descriptor);
    virtual void FinishCreation() {}
    virtual void ValueChanged() {}
    virtual void BeginChange() {}
    virtual void EndChange() {}
    // Content drawn between the looks' parts and their label text.
    virtual void DrawContent(LRenderer& /*renderer*/, std::span<const RectL> /*update*/) {}
    virtual void ParentResized();
    virtual void ScrollOffsetChanged();
    virtual void ChildRectChanged(LControl& /*child*/) {}
    // Called with the previous set after every change of the condition set; control classes
    // select their look here.
    virtual void ConditionsChanged(std::uint32_t /*previous*/) {}
    // Recomputes the condition set and, when it changed, tells the hook and the clients.
    void ProcessConditions();
    // The click of a button (1, 2, 4): the click hook, then the click notification.
    void Click(std::int32_t button, LMouseButtonParam* click);
    // Input hooks; they do nothing unless a control class overrides them.
    virtual void OnLeftButtonDown(LMouseButtonParam* /*press*/) {}
    virtual void OnMiddleButtonDown(LMouseButtonParam* /*press*/) {}
    virtual void OnRightButtonDown(LMouseButtonParam* /*press*/) {}
    virtual void OnLeftButtonUp(LMouseButtonParam* /*release*/) {}
    virtual void OnMiddleButtonUp(LMouseButtonParam* /*release*/) {}
    virtual void OnRightButtonUp(LMouseButtonParam* /*release*/) {}
    virtual void OnMouseMove(LPointWithModifiersParam* /*point*/) {}
    // Called before "NID_LEFT_CLICK" and "NID_RIGHT_CLICK" go out.
    virtual void OnLeftClick(LMouseButtonParam* /*click*/) {}
    virtual void OnRightClick(LMouseButtonParam* /*click*/) {}
    // S_FALSE when the control does not use the key.
    virtual HRESULT OnKeyHook(LKeyParam* /*key*/) { return S_FALSE; }
    // Routes a key through a child (a scroll bar, say) as if the child had the focus. What the
    // child does not use comes back as S_FALSE instead of climbing into this control again.
    HRESULT HandKeyToChild(LControl* child, LKeyParam* key);
    virtual HRESULT OnVerticalWheelHook(LMouseWheelParam* /*wheel*/) { return S_FALSE; }
    virtual HRESULT OnHorizontalWheelHook(LMouseWheelParam* /*wheel*/) { return S_FALSE; }
    virtual void DragBegin() {}
    virtual void DragMove(LPointWithModifiersParam* /*point*/) {}
    virtual void DragEnd() {}
    // The context menu is filled and about to show: the control enables or checks its items.
    virtual void OnContextMenu(IContextMenu& /*menu*/) {}
    // Runs on every idle pass while idle ticks are started.
    virtual void OnIdle() {}
    // This control's create parameter, trimmed and in lower case, or empty.
    StringW GetCreateParameter(const wchar_t* key) const;
    bool HasCreateParameter(const wchar_t* key) const;

private:
    // What a control is placed against on one axis.
    struct AxisFrames
    {
        AxisLayout::Span parentFrame;
        AxisLayout::Span clientArea;
        double scroll = 0.0;
    };

    void ApplyFirstDescriptor(const RCPtr<LControlDescriptor>& descriptor);
    void ReapplyDescriptor(const RCPtr<LControlDescriptor>& descriptor);
    void KeepWindowPlace(LLayoutDescriptor& layout) const;
    void MatchChildren(const LControlDescriptor& descriptor);
    void TakeFontSettings();
    void BuildLooks();
    void SetLabelFromStringTable();
    void ApplyNotFocusable(bool notFocusable);

    RectD ComputeRect();
    AxisFrames GetFrames(bool xAxis) const;
    AxisLayout::Span GetSiblingSpan(const StringW& name, bool xAxis) const;
    void ApplyLimits(bool xAxis, RectD& rect);
    double GetMinimumOfSelf(bool xAxis, const RectD& rect, const AxisLimit& maximum);
    void ApplyNamedLimit(bool xAxis, const AxisLimit& limit, bool minimum, AxisLayout::Extent& extent) const;
    RectD GetNamedReferenceRect(const StringW& name, bool onlyClipped) const;
    void LayOutChildren();
    void LayOutLaterSiblings();
    bool TextCanSize() const;
    std::uint32_t ComputeConditions() const;
    void UpdateCursor(std::uint32_t previous, std::uint32_t current);
    void SendConditionNotifications(std::uint32_t previous, std::uint32_t current);
    void SetInputFlags(std::uint32_t set, std::uint32_t clear);
    bool AcceptsPointerInput() const;
    void DetectDrag(const LPointWithModifiersParam& point);
    LControl* GetFocusedChild() const;
    static void MoveFocus(LControl* from, LControl* to);
    void GiveUpFocus();
    void TakeFocusFromParent();
    HRESULT PassUnusedKey(LKeyParam* key, HRESULT (LControl::*next)(LKeyParam*, LControl*));
    HRESULT OfferWheel(LMouseWheelParam* wheel);
    HRESULT RouteWheel(LMouseWheelParam* wheel);
    void DrawChildren(LRenderer& renderer, std::span<const RectL> update);
    // Idle ticks started before the tree had a window go to the window it is attached to.
    void MoveIdleTicks(IRootWindow* from, IRootWindow* to);

    StringW m_name;
    RCPtr<LControlDescriptor> m_descriptor;
    RCPtr<LLayoutDescriptor> m_layout = MakeRC<LLayoutDescriptor>();
    RectD m_rect;
    PointD m_scrollOffset;
    // Back-reference: the parent owns this control through its children.
    LControl* m_parent = nullptr;
    // Back-reference: the window owns its top-level control and detaches it before it goes.
    IRootWindow* m_rootWindow = nullptr;
    ChildControlList m_children;
    std::int32_t m_unclippedChildren = 0;
    LookSet m_looks;
    float m_opacity = 1.0f;
    FontSettings m_fontSettings;
    mutable ConstRCPtr<LFont> m_font;
    StringW m_label;
    RCPtr<LStringTable> m_stringTable;
    StringW m_tooltip;
    bool m_created = false;
    bool m_reapplying = false;
    bool m_notFocusable = true;
    std::optional<bool> m_notFocusableChoice;
    bool m_stopsFocusInheritance = false;
    bool m_wantsTab = false;
    bool m_usesParentTooltip = false;
    std::optional<bool> m_usesParentTooltipChoice;
    bool m_textCut = false;
    bool m_labelScrolls = false;
    std::int32_t m_dragThreshold = 1;
    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    ValueMapping m_mapping = ValueMapping::Linear;
    double m_aspectWidth = 0.0;
    double m_aspectHeight = 0.0;
    std::uint32_t m_conditions = 0;
    // The condition flags the input keeps (focus, hover, capture, pressed and dragging).
    std::uint32_t m_inputFlags = 0;
    PointD m_pressPoint;
    std::int32_t m_dragMode = 0;
    std::uint32_t m_dragFlags = 0;
    Platform::CursorHandle m_cursor;
    Platform::CursorHandle m_replacedCursor;
    std::int32_t m_idleTickRequests = 0;
    RCPtr<LMenuDescriptor> m_contextMenu;
};

} // namespace Orvo
