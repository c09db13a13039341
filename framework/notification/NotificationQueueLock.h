#pragma once

#include <mutex>

namespace Orvo
{

// The one lock shared by every notification queue. It also guards what posting threads read of a
// queue's target distributor (its latest-only registrations), so a distributor takes it while it
// changes its registrations. Recursive because delivery code may post while holding it. Lives until
// the process ends, so queues and centres released during static destruction can still take it.
std::recursive_mutex& NotificationQueueLock();

} // namespace Orvo
