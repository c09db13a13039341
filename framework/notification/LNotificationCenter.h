#pragma once

#include "framework/notification/LNotificationDistributor.h"
#include "framework/notification/LNotificationQueue.h"
#include "framework/utilities/StringT.h"

namespace Orvo
{

// A named distributor with its own queue: senders post to it from anywhere and receivers register
// with it without knowing each other. The queue delivers through the centre itself. Centres are
// created and held by the centre manager; "application" is the system's bus.
class LNotificationCenter : public LNotificationDistributor, public LNotificationQueue
{
public:
    explicit LNotificationCenter(const StringW& name);

    const StringW& GetName() const { return m_name; }

    // Shuts down both the queue and the distribution, then S_OK only when the caller holds the last
    // reference.
    HRESULT ReleaseInternalReferences() override;

private:
    StringW m_name;
};

} // namespace Orvo
