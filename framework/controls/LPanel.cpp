/*
 * Turns a scroll view into a container whose children take the focus and that relays sibling keys
 * down a chain of panels. When the panel has a parent, Tab navigation stops at its last or first
 * tab stop. Initialize binds the panel to its parent's sibling-key notification. A key offered by
 * the parent, or one climbing out of a child, goes first to the panel's own clients through
 * OfferSiblingKey, and only an unhandled key goes on to the base class.
 */
#include "framework/controls/LPanel.h"

#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/notification/NotificationParams.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

namespace
{

// Gives the child's position in the parent's tab list, or -1 when it is not there.
std::int32_t TabIndexOf(const LControl& parent, const LControl* child)
{
    for (std::int32_t i = 0; i < parent.GetChildCount(); ++i)
    {
        if (parent.GetChildAt(i, LControl::ChildControlList::Tab) == child)
            return i;
    }
    return -1;
}

} // namespace

LPanel::LPanel(LControl* parent, const StringW& name) : LScrollView(parent, name) {}

RCPtr<LControl> LPanel::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LPanel>(parent, descriptor);
}

void LPanel::Initialize()
{
    LScrollView::Initialize();
    m_handler = MakeRC<LNotificationHandler<LPanel>>(this);
    if (LControl* parent = GetParent())
        CheckResult(m_handler->Register(&LPanel::OnParentSiblingKey, parent, Nid::SiblingKey),
                    ThrowSite{"Orvo::LPanel::Initialize", "Controls\\Panel", 36});
}

HRESULT LPanel::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LScrollView::Receive(sender, notification);
}

LControl* LPanel::GetNextTabStop(LControl* current, bool backwards)
{
    LControl* next = LScrollView::GetNextTabStop(current, backwards);
    if (GetParent() == nullptr || next == nullptr || current == nullptr)
        return next;
    const std::int32_t from = TabIndexOf(*this, current);
    const std::int32_t to = TabIndexOf(*this, next);
    // Going forward, a next stop at or before the current one means the base class wrapped around.
    // With tab stops 0 to 3 and current 3, a next of 0 gives nullptr, so the key leaves the panel.
    const bool wrapped = backwards ? to >= from : to <= from;
    return wrapped ? nullptr : next;
}

bool LPanel::OfferSiblingKey(const KeyCodeWords& keyCode, LNotificationClient* origin)
{
    const RCPtr<LSiblingKeyParam> offer = MakeRC<LSiblingKeyParam>(keyCode, origin);
    SendNotification(Nid::SiblingKey, offer.Get());
    return offer->handled;
}

HRESULT LPanel::OnParentSiblingKey(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    auto* sibling = notification->GetParameterAs<LSiblingKeyParam>();
    // A key that an earlier panel already took is not offered again. S_FALSE keeps Receive from
    // passing the notification on to the base class.
    if (sibling == nullptr || sibling->handled)
        return S_FALSE;
    const RCPtr<LPanel> protector(this);
    sibling->handled = OfferSiblingKey(sibling->keyCode, sibling->origin.Get());
    return S_FALSE;
}

// The panel's own sibling-key clients come first; then the key climbs as from any control.
HRESULT LPanel::HandleParentKey(LKeyParam* key, LControl* from)
{
    const RCPtr<LPanel> protector(this);
    if (OfferSiblingKey(key->keyCode, this))
        return S_OK;
    return LScrollView::HandleParentKey(key, from);
}

} // namespace Orvo
