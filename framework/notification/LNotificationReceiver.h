#pragma once

#include "framework/objectbase/LRefCountedObject.h"
#include "framework/utilities/Result.h"

namespace Orvo
{

class LNotification;
class LNotificationDistributor;

// Anything a distributor can deliver notifications to. The distributor holds its receivers for as
// long as they are registered.
class LNotificationReceiver : public virtual LRefCountedObject
{
public:
    // One delivery; the distributor ignores the result.
    virtual HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) = 0;
    // Asks the receiver to end its registration with source for identifier; a distributor that
    // shuts down calls it for every registration it still has.
    virtual HRESULT Unregister(LNotificationDistributor* source, const wchar_t* identifier) = 0;
};

} // namespace Orvo
