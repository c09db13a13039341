/*
 * Implements the clipboard: it registers handlers for the four edit requests, turns each into an
 * edit operation on the active window's focused control, and keeps its content in step with the
 * desktop's clipboard. GetData and SetData share m_content and m_sequenceNumber, the desktop
 * change count last seen, so that reading back what was just written returns the object held in
 * the process. Until Initialize has created the handler, Receive passes every notification
 * straight to the base client.
 */
#include "framework/system/LClipboard.h"

#include "framework/controlbase/IRootWindow.h"
#include "framework/controlbase/LControl.h"
#include "framework/notification/NotificationIds.h"
#include "framework/utilities/Exception.h"
#include "framework/utilities/StringConversion.h"

#include <stdexcept>

namespace Orvo
{

// U+2063 (invisible separator) around a name: nothing a user types or copies from elsewhere.
const char* const LClipboard::PrivateMarker = "\xE2\x81\xA3Orvo private clipboard object\xE2\x81\xA3";

LClipboard::LClipboard(LNotificationDistributor* distributor, ActiveWindowFinder findActiveWindow,
                       std::unique_ptr<Platform::Clipboard> system)
    : m_distributor(distributor), m_findActiveWindow(std::move(findActiveWindow)), m_system(std::move(system))
{
}

HRESULT LClipboard::Initialize()
{
    try
    {
        m_handler = MakeRC<LNotificationHandler<LClipboard>>(this);
        const auto site = [](std::int32_t line) {
            return ThrowSite{"Orvo::LClipboard::Initialize", "System\\ClipBoard", line};
        };
        // A failed registration throws through CheckResult, skipping the rest, and Initialize
        // returns E_FAIL without setting m_initialized.
        CheckResult(m_handler->Register(&LClipboard::OnCut, m_distributor, Nid::EditCutReq), site(40));
        CheckResult(m_handler->Register(&LClipboard::OnCopy, m_distributor, Nid::EditCopyReq), site(41));
        CheckResult(m_handler->Register(&LClipboard::OnPaste, m_distributor, Nid::EditPasteReq), site(42));
        CheckResult(m_handler->Register(&LClipboard::OnDelete, m_distributor, Nid::EditDeleteReq), site(43));
    }
    catch (const std::runtime_error&)
    {
        return E_FAIL;
    }
    catch (const FailedResultException&)
    {
        return E_FAIL;
    }
    m_initialized = true;
    return S_OK;
}

HRESULT LClipboard::Receive(LNotificationDistributor* sender, LNotification* notification)
{
    // The handler answers S_OK for what it has no binding for.
    const HRESULT result = m_handler ? m_handler->Dispatch(sender, notification) : S_OK;
    // A handler result other than S_OK ends the notification here; S_OK lets the base client see
    // it too.
    if (result != S_OK)
        return result;
    return LNotificationClient::Receive(sender, notification);
}

HRESULT LClipboard::ReleaseInternalReferences()
{
    // Unregisters from every distributor before the handler is dropped.
    UnregisterFromAll();
    m_handler = nullptr;
    return LNotificationClient::ReleaseInternalReferences();
}

// ---------------------------------------------------------------------------------------------
// Content

RCPtr<LRefCountedObject> LClipboard::GetData()
{
    const std::uint32_t changeCount = m_system->GetChangeCount();
    // An unchanged count means the desktop clipboard still holds what was last read or written, so
    // the cached content is returned without reading text.
    if (changeCount == m_sequenceNumber)
        return m_content;
    if (!m_system->HasText())
    {
        // Non-text content clears the cache; the count is not recorded, so each later call checks
        // again.
        m_content = nullptr;
        return m_content;
    }
    const std::optional<std::string> text = m_system->GetText();
    // The marker means the desktop holds this application's private object, so the object kept in
    // m_content is returned.
    if (text && *text == PrivateMarker)
        return m_content;
    // A failed text read clears the content.
    m_content = text ? RCPtr<LRefCountedObject>(MakeRC<LClipboardText>(Wide(*text))) : nullptr;
    m_sequenceNumber = changeCount;
    return m_content;
}

HRESULT LClipboard::SetData(const RCPtr<LRefCountedObject>& object)
{
    // A SetData re-entered while the desktop clipboard is being written is refused with S_FALSE.
    if (m_writing)
        return S_FALSE;
    m_writing = true;
    m_content = object;
    HRESULT result = S_OK;
    // A null object clears only the in-process content; the count stays, so GetData returns null
    // until the desktop clipboard changes.
    if (object)
    {
        const auto* text = dynamic_cast<const LClipboardText*>(object.Get());
        // A text object is stored as its text; any other object stores PrivateMarker and lives
        // only in m_content.
        const bool stored = m_system->SetText(text != nullptr ? Narrow(text->GetValue()) : PrivateMarker);
        result = stored ? S_OK : E_FAIL;
        // Recording the count after the write makes the next GetData return m_content instead of
        // re-reading what was just stored.
        m_sequenceNumber = m_system->GetChangeCount();
    }
    m_writing = false;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Edit requests

LControl* LClipboard::FindEditTarget() const
{
    IRootWindow* window = m_findActiveWindow ? m_findActiveWindow() : nullptr;
    LControl* focused = window != nullptr ? window->GetFocusControl() : nullptr;
    // Each step may yield null: no finder, no active window, or no focused control.
    return focused != nullptr ? focused->GetEditTarget() : nullptr;
}

bool LClipboard::IsEditPossible(std::int32_t operation)
{
    LControl* target = FindEditTarget();
    return target != nullptr && target->SupportsEditing() && target->IsEditPossible(operation);
}

HRESULT LClipboard::PerformEdit(std::int32_t operation)
{
    LControl* target = FindEditTarget();
    if (target == nullptr || !target->SupportsEditing() || !target->IsEditPossible(operation))
        return S_FALSE;
    // The reference keeps the control alive for the whole of its PerformEdit call.
    const RCPtr<LControl> protector(target);
    return target->PerformEdit(operation);
}

HRESULT LClipboard::OnCut(LNotificationDistributor*, LNotification*)
{
    PerformEdit(1);
    // Returning S_FALSE stops Receive from passing the request on to the base client, whatever the
    // edit returned.
    return S_FALSE;
}

HRESULT LClipboard::OnCopy(LNotificationDistributor*, LNotification*)
{
    PerformEdit(2);
    return S_FALSE;
}

HRESULT LClipboard::OnPaste(LNotificationDistributor*, LNotification*)
{
    PerformEdit(3);
    return S_FALSE;
}

HRESULT LClipboard::OnDelete(LNotificationDistributor*, LNotification*)
{
    PerformEdit(0);
    return S_FALSE;
}

} // namespace Orvo
