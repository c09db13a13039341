/*
 * Shows status text in a child label through a notification queue of the bar's own. Initialize
 * registers a handler for SetStatusText that keeps only the latest one queued, makes the bar its
 * queue's target and starts idle ticks. Each OnIdle drains the queue, and Receive hands the
 * notification to the handler, which sets the label's text.
 */
#include "framework/controls/LStatusBar.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/notification/LNotification.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"

namespace Orvo
{

LStatusBar::LStatusBar(LControl* parent, const StringW& name) : LControl(parent, name) {}

RCPtr<LControl> LStatusBar::Create(const RCPtr<LControl>& parent, const RCPtr<LControlDescriptor>& descriptor)
{
    return LControl::Create<LStatusBar>(parent, descriptor);
}

void LStatusBar::ApplyCreateParameters()
{
    LControl::ApplyCreateParameters();
    SetNotFocusable(true);
}

void LStatusBar::Initialize()
{
    LControl::Initialize();
    m_handler = MakeRC<LNotificationHandler<LStatusBar>>(this);
    CheckResult(m_handler->Register(&LStatusBar::OnSetStatusText, this, Nid::SetStatusText,
                                    LNotificationDistributor::LatestOnly),
                ThrowSite{"Orvo::LStatusBar::Initialize", "Controls\\StatusBar", __LINE__});
    SetTarget(this);
    StartIdleTicks();
    // The label is looked up only once here; if it is missing, every text is dropped.
    m_label = FindChild(LabelName);
}

void LStatusBar::OnIdle()
{
    Process(false);
}

HRESULT LStatusBar::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // Any result other than S_OK, such as the S_FALSE that OnSetStatusText returns, stops the
    // notification here.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    if (result != S_OK)
        return result;
    return LControl::Receive(sender, notification);
}

HRESULT LStatusBar::OnSetStatusText(LNotificationDistributor* /*sender*/, LNotification* notification)
{
    const auto* text = notification->GetParameterAs<LStatusText>();
    if (m_label && text != nullptr)
        m_label->SetText(text->GetValue());
    // S_FALSE keeps Receive from passing the notification on to LControl.
    return S_FALSE;
}

void LStatusBar::SetStatusTextNow(const StringW& text)
{
    const RCPtr<LStatusBar> protector(this);
    // Drains the texts posted earlier first, so that none of them replaces this one at a later
    // idle tick.
    Process(false);
    if (m_label)
        m_label->SetText(text);
    if (IRootWindow* root = GetRootWindow())
    {
        // Invalidating the whole client area and calling UpdateNow makes the text show before
        // control returns.
        root->Invalidate(root->GetClientArea());
        root->UpdateNow();
    }
}

HRESULT LStatusBar::PostStatusText(const StringW& text)
{
    return Post(LNotification::Create(Nid::SetStatusText, MakeRC<LStatusText>(text).Get()));
}

StringW LStatusBar::GetNormalText() const
{
    StringW text;
    if (const RCPtr<LStringTable>& strings = GetStringTable())
        strings->GetString(L"LABEL", text);
    return text;
}

HRESULT LStatusBar::ReleaseInternalReferences()
{
    // The queue is shut down before the base class releases its references.
    ShutDownQueue();
    return LControl::ReleaseInternalReferences();
}

} // namespace Orvo
