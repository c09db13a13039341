#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Orvo
{

// The command lines later starts handed over, on their way from the single-instance guard's
// thread to the user-interface thread. Later starts can come far faster than the panel applies
// them (a skin switch takes a while), so only a few wait: when another comes, the oldest waiting
// one is dropped, and the newest is always applied. Owned by the application shell.
class HandOverQueue
{
public:
    static constexpr std::size_t Capacity = 4;

    struct Batch
    {
        std::vector<std::string> commandLines; // oldest first
        std::size_t dropped = 0;               // since the last Take
    };

    // Any thread. True when nothing was waiting: the caller then arranges one Take on the
    // user-interface thread; until that Take, later adds need none.
    bool Add(std::string commandLine);
    Batch Take();

private:
    std::mutex m_mutex;
    std::deque<std::string> m_waiting;
    std::size_t m_dropped = 0;
};

} // namespace Orvo
