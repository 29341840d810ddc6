/*
 * Keeps one slot under the lock: each record replaces the last, and readers get a copy.
 */
#include "Network/TaskMetricsRecorder.h"

namespace pm {

void TaskMetricsRecorder::record(const TransactionMetrics& metrics)
{
    std::lock_guard lock(m_lock);
    m_last = metrics;
}

std::optional<TaskMetricsRecorder::TransactionMetrics> TaskMetricsRecorder::last() const
{
    std::lock_guard lock(m_lock);
    return m_last;
}

} // namespace pm
