#include "framework/notification/LNotificationCenterManager.h"

#include "framework/notification/NotificationQueueLock.h"

#include <mutex>
#include <utility>

namespace Orvo
{

namespace
{

using QueueLockGuard = std::lock_guard<std::recursive_mutex>;

RCPtr<LNotificationCenterManager>& Instance()
{
    static RCPtr<LNotificationCenterManager> instance;
    return instance;
}

} // namespace

RCPtr<LNotificationCenterManager> LNotificationCenterManager::GetInstance()
{
    const QueueLockGuard guard(NotificationQueueLock());
    RCPtr<LNotificationCenterManager>& instance = Instance();
    if (instance == nullptr)
        instance = MakeRC<LNotificationCenterManager>();
    return instance;
}

void LNotificationCenterManager::ReleaseInstance()
{
    RCPtr<LNotificationCenterManager> released;
    {
        const QueueLockGuard guard(NotificationQueueLock());
        released = std::move(Instance());
    }
}

RCPtr<LNotificationCenter> LNotificationCenterManager::GetDefaultCenter()
{
    return GetInstance()->GetCenter(L"application");
}

LNotificationCenterManager::~LNotificationCenterManager()
{
    // Most recent first, the reverse of creation, like every other walk over the centres.
    while (!m_centers.empty())
    {
        // Out of the list before it goes: its shut-down may look centres up.
        const RCPtr<LNotificationCenter> center = std::move(m_centers.back());
        m_centers.pop_back();
    }
}

RCPtr<LNotificationCenter> LNotificationCenterManager::GetCenter(const StringW& name)
{
    if (name.IsEmpty())
        return nullptr;
    const QueueLockGuard guard(NotificationQueueLock());
    for (const RCPtr<LNotificationCenter>& center : m_centers)
    {
        if (center->GetName() == name)
            return center;
    }
    return m_centers.emplace_back(MakeRC<LNotificationCenter>(name));
}

bool LNotificationCenterManager::ProcessAllCenters(bool idle)
{
    std::int32_t last;
    {
        const QueueLockGuard guard(NotificationQueueLock());
        last = static_cast<std::int32_t>(m_centers.size()) - 1;
    }
    for (std::int32_t i = last; i >= 0; --i)
    {
        RCPtr<LNotificationCenter> center;
        {
            const QueueLockGuard guard(NotificationQueueLock());
            center = m_centers[static_cast<std::size_t>(i)];
        }
        center->Process(idle);
    }
    // Asked only now: a receiver in a later centre may have posted into one drained before it.
    const QueueLockGuard guard(NotificationQueueLock());
    for (const RCPtr<LNotificationCenter>& center : m_centers)
    {
        if (center->GetCount() != 0)
            return true;
    }
    return false;
}

} // namespace Orvo
