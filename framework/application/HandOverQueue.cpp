/*
 * Add and Take share one deque and a drop count under one mutex. Add keeps at most Capacity lines
 * by evicting the oldest. Take moves every line out, resets the count to zero and empties the
 * deque.
 */
#include "framework/application/HandOverQueue.h"

#include <iterator>
#include <utility>

namespace Orvo
{

bool HandOverQueue::Add(std::string commandLine)
{
    const std::lock_guard lock(m_mutex);
    const bool wasEmpty = m_waiting.empty();
    if (m_waiting.size() == Capacity)
    {
        m_waiting.pop_front();
        ++m_dropped;
    }
    m_waiting.push_back(std::move(commandLine));
    return wasEmpty;
}

HandOverQueue::Batch HandOverQueue::Take()
{
    const std::lock_guard lock(m_mutex);
    Batch batch;
    batch.commandLines.assign(std::make_move_iterator(m_waiting.begin()),
                              std::make_move_iterator(m_waiting.end()));
    batch.dropped = std::exchange(m_dropped, 0);
    m_waiting.clear();
    return batch;
}

} // namespace Orvo
