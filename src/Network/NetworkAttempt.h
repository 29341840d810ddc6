#pragma once
// The facts of one HTTP exchange, made just before it starts: host, the gateway's
// request ID, body size, start and the exchange's metrics; it explains a URL error.
// A value made and used by one exchange's thread; explanations read shared state under locks.

#include "Foundation/Clock.h"
#include "Foundation/URLError.h"
#include "Network/HTTPRequest.h"
#include "Network/TaskMetricsRecorder.h"

#include <memory>

namespace pm {

class NetworkPathWatch;

class NetworkAttempt {
public:
    static constexpr char kRequestIDHeader[] = "X-Parleyminder-Request";

    // watch: the path history to consult; nullptr means the shared one.
    explicit NetworkAttempt(const HTTPRequest& request, Clock& clock = Clock::system(),
                            NetworkPathWatch* watch = nullptr);

    const QString& host() const { return m_host; }
    const std::optional<QString>& requestID() const { return m_requestID; }
    qint64 bodySize() const { return m_bodySize; }
    const QDateTime& started() const { return m_started; }
    const std::shared_ptr<TaskMetricsRecorder>& metrics() const { return m_metrics; }

    // The error with its explanation, or unchanged when its code isn't explained.
    URLError explained(const URLError& error) const;

    // 12 lower-case hexadecimal characters, new on every call.
    static QString newRequestID();

private:
    URLError explainedConnectionFailure(const URLError& error) const;

    QString m_host;
    std::optional<QString> m_requestID;
    qint64 m_bodySize = 0;
    QDateTime m_started;
    std::shared_ptr<TaskMetricsRecorder> m_metrics;
    Clock* m_clock;
    NetworkPathWatch* m_watch;
};

} // namespace pm
