#pragma once
// Keeps the transfer facts of one exchange's last transaction, as the transport
// reports them when the exchange ends (on success and on failure).
// Written by the transport's thread, read by an explanation on any thread, under its lock.

#include <QDateTime>
#include <QString>
#include <mutex>
#include <optional>

namespace pm {

class TaskMetricsRecorder {
public:
    struct TransactionMetrics {
        std::optional<QDateTime> requestEndDate;     // the whole request had been sent
        std::optional<QDateTime> responseStartDate;  // the answer had begun to arrive
        qint64 requestBodyBytesSent = 0;
        std::optional<QString> networkProtocolName;  // "http/1.1", "h2", "h3"
        bool operator==(const TransactionMetrics&) const = default;
    };

    void record(const TransactionMetrics& metrics);
    std::optional<TransactionMetrics> last() const;

private:
    mutable std::mutex m_lock;
    std::optional<TransactionMetrics> m_last;
};

} // namespace pm
