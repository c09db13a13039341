#pragma once

#include "framework/notification/LNotificationCenter.h"
#include "framework/objectbase/RCPtr.h"
#include "framework/utilities/StringT.h"

#include <vector>

namespace Orvo
{

// Finds notification centres by name, creating them on first request, and drains them all when the
// run loop goes idle. One process-wide instance holds every centre until shut-down. Looking up a
// centre is safe from any thread (posting threads find the "application" centre this way); draining
// belongs to the user-interface thread.
class LNotificationCenterManager : public virtual LRefCountedObject
{
public:
    // The process-wide manager, created on first use.
    static RCPtr<LNotificationCenterManager> GetInstance();
    // Releases the process-wide manager and with it every centre (shut-down). A later GetInstance
    // starts afresh.
    static void ReleaseInstance();
    // The "application" centre of the process-wide manager.
    static RCPtr<LNotificationCenter> GetDefaultCenter();

    LNotificationCenterManager() = default;
    LNotificationCenterManager(const LNotificationCenterManager&) = delete;
    LNotificationCenterManager& operator=(const LNotificationCenterManager&) = delete;
    ~LNotificationCenterManager() override;

    // The centre with this name (case-sensitive), created when absent; null for an empty name.
    RCPtr<LNotificationCenter> GetCenter(const StringW& name);
    // Processes every centre's queue, the most recently created first; returns whether any of them
    // holds notifications once the whole pass is over.
    bool ProcessAllCenters(bool idle);

private:
    // Guarded by the shared queue lock, since posting threads look centres up.
    std::vector<RCPtr<LNotificationCenter>> m_centers;
};

} // namespace Orvo
