/*
 * Names a centre, points its queue at itself, and on release stops the queue before the
 * distribution.
 */
#include "framework/notification/LNotificationCenter.h"

namespace Orvo
{

LNotificationCenter::LNotificationCenter(const StringW& name) : m_name(name)
{
    SetTarget(this);
}

HRESULT LNotificationCenter::ReleaseInternalReferences()
{
    ShutDownQueue();
    ShutDownDistribution();
    return LRefCountedObject::ReleaseInternalReferences();
}

} // namespace Orvo
