#pragma once

#include "framework/controlbase/IClipboard.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/LNotificationHandler.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/platform/Clipboard.h"
#include "framework/utilities/Result.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Orvo
{

class IRootWindow;
class LControl;

// The application's one clipboard. It turns the edit requests (cut, copy, paste, delete) sent to
// the application's distributor into edit operations on the focused control of the active window,
// and holds the clipboard's content: text is exchanged with the desktop's clipboard, any other
// object stays in the process while the desktop's clipboard carries only a marker saying that the
// content is this application's own. Owned by the framework application.
class LClipboard : public LNotificationClient, public IClipboard
{
public:
    // The window whose focused control receives edit operations, or null.
    using ActiveWindowFinder = std::function<IRootWindow*()>;

    // The desktop's clipboard comes from the platform unless a test hands in its own.
    LClipboard(LNotificationDistributor* distributor, ActiveWindowFinder findActiveWindow,
               std::unique_ptr<Platform::Clipboard> system = std::make_unique<Platform::Clipboard>());

    // Registers for the four edit requests; E_FAIL when a registration fails.
    HRESULT Initialize();
    bool IsInitialized() const { return m_initialized; }

    RCPtr<LRefCountedObject> GetData() override;
    HRESULT SetData(const RCPtr<LRefCountedObject>& object) override;

    // The operation (0 delete, 1 cut, 2 copy, 3 paste) on the focused control's edit target, when
    // it edits and the operation is possible now; S_FALSE when there is nothing to do it on.
    HRESULT PerformEdit(std::int32_t operation);
    // Whether PerformEdit would reach a control that can do the operation now.
    bool IsEditPossible(std::int32_t operation);

    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override;
    HRESULT ReleaseInternalReferences() override;

    // What the desktop's clipboard holds while the content is a private object: a text nobody
    // types (it is framed by invisible separators), recognised when read back.
    static const char* const PrivateMarker;

private:
    HRESULT OnCut(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnCopy(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnPaste(LNotificationDistributor* sender, LNotification* notification);
    HRESULT OnDelete(LNotificationDistributor* sender, LNotification* notification);
    LControl* FindEditTarget() const;

    RCPtr<LNotificationHandler<LClipboard>> m_handler;
    // Back-reference: the application owns the distributor and outlives its clipboard.
    LNotificationDistributor* m_distributor;
    ActiveWindowFinder m_findActiveWindow;
    std::unique_ptr<Platform::Clipboard> m_system;
    std::uint32_t m_sequenceNumber = 0;
    RCPtr<LRefCountedObject> m_content;
    bool m_initialized = false;
    bool m_writing = false;
};

} // namespace Orvo
