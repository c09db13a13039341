/*
 * Test doubles for the notification tests. RecordingClient counts each delivery and keeps its
 * identifier and parameter. It also appends its name to an optional shared log and then runs an
 * optional onReceive action. Its destructor sets an optional flag. TrackedDistributor sets a flag
 * when it is destroyed.
 */
#pragma once

#include "framework/notification/LNotification.h"
#include "framework/notification/LNotificationClient.h"
#include "framework/notification/LNotificationDistributor.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvo::Testing
{

// A client that writes its name into a shared log for each delivery, can run an action while
// receiving, and reports its destruction.
class RecordingClient : public LNotificationClient
{
public:
    using Action = std::function<void(LNotificationDistributor* sender, LNotification* notification)>;

    explicit RecordingClient(std::string name, std::vector<std::string>* log = nullptr,
                             bool* destroyed = nullptr)
        : m_name(std::move(name)), m_log(log), m_destroyed(destroyed)
    {
    }
    ~RecordingClient() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }

    // Counting and logging happen before the action, because the action may release the last
    // reference to this client. After the action only the return runs.
    HRESULT Receive(LNotificationDistributor* sender, LNotification* notification) override
    {
        ++receiveCount;
        lastIdentifier = notification->GetIdentifier();
        lastParameter = notification->GetParameter();
        if (m_log != nullptr)
            m_log->push_back(m_name);
        if (onReceive)
            onReceive(sender, notification);
        return S_OK;
    }

    Action onReceive;
    int receiveCount = 0;
    NotificationId lastIdentifier = nullptr;
    // Kept as a raw pointer, so it does not hold the parameter.
    const LRefCountedObject* lastParameter = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool* m_destroyed;
};

// A distributor that reports its destruction.
class TrackedDistributor : public LNotificationDistributor
{
public:
    explicit TrackedDistributor(bool* destroyed) : m_destroyed(destroyed) {}
    // `destroyed` is dereferenced without a check, so it must point to a live bool for the whole
    // lifetime of the distributor.
    ~TrackedDistributor() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace Orvo::Testing
