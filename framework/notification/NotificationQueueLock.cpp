/*
 * Provides the single recursive lock shared by all notification queues.
 */
#include "framework/notification/NotificationQueueLock.h"

namespace Orvo
{

std::recursive_mutex& NotificationQueueLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

} // namespace Orvo
