#pragma once
// Reads the streamed answer of a chat-completions endpoint: the text, a refusal, the finish
// reason and the usage, from events cut anywhere; an error object inside the stream becomes
// the failure a response of its status would have been. Owns its event parser and what the
// answer said so far. A plain value used by one answer on the thread that receives it.

#include "Analysis/ServerSentEvents.h"

#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <optional>

namespace pm {

class ChatCompletionReader {
public:
    struct Usage {
        std::optional<qint64> promptTokens;
        std::optional<qint64> completionTokens;
        std::optional<double> cost;  // US dollars
        bool operator==(const Usage&) const = default;
    };

    struct Answer {
        QString text;  // as received
        std::optional<QString> finishReason;
        std::optional<Usage> usage;
        bool operator==(const Answer&) const = default;
    };

    // provider: named in the failures, as the user reads it.
    explicit ChatCompletionReader(QString provider);

    // One piece of the body. An error object met before any of the answer throws
    // OpenRouterHTTPError and empties the reader, so that a retried request starts afresh;
    // other failures are OpenRouterErrors.
    void read(QByteArrayView piece);
    // Once, after the body ended: the whole answer, or the OpenRouterError of a stream that
    // broke off, was filtered or held only a refusal.
    Answer finish();

    const std::optional<QString>& finishReason() const { return m_finishReason; }

    // The HTTP status an error object stands for: its numeric "code", else the status of its
    // metadata's "error_type" or of its "code" word, else 502.
    static int status(const QJsonObject& error);
    // The error type words the providers write, with the status each stands for.
    static const QHash<QString, int>& errorTypeStatus();

private:
    void handle(const QString& data);
    std::exception_ptr streamError(const QJsonObject& error) const;
    bool hasBegun() const { return !m_text.isEmpty() || !m_refusal.isEmpty() || m_finishReason; }

    QString m_provider;
    ServerSentEvents m_events;
    QString m_text;
    QString m_refusal;
    std::optional<QString> m_finishReason;
    std::optional<Usage> m_usage;
    bool m_isDone = false;
};

} // namespace pm
