#pragma once
// Reads the streamed answer of Anthropic's Messages API: the text, the stop reason and its
// details, the token counts, and the models the message and a fallback block named; an
// error event becomes the failure the client decides on. Owns its event parser and what the
// answer said so far. A plain value used by one answer on the thread that receives it.

#include "Analysis/ServerSentEvents.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <optional>

namespace pm {

class AnthropicStreamReader {
public:
    struct Answer {
        QString text;
        std::optional<QString> stopReason;
        std::optional<qint64> inputTokens;  // cache writes and reads included
        std::optional<qint64> outputTokens;
        std::optional<QString> model;          // named by the message's start
        std::optional<QString> fallbackModel;  // named by a fallback block

        // The model that answered in place of `requested`, or none: a fallback block's model,
        // else the message's model unless it is `requested` or a dated id of it.
        std::optional<QString> servedBy(const QString& requested) const;

        bool operator==(const Answer&) const = default;
    };

    // One piece of the body. An error event met before any text or stop reason throws
    // AnthropicHTTPError and empties the reader, so that a retried request starts afresh;
    // one after them throws AnthropicError::interrupted.
    void read(QByteArrayView piece);
    // Once, after the body ended: the answer, or the AnthropicError of a stream that broke
    // off or was refused.
    Answer finish();

    const Answer& answer() const { return m_answer; }

private:
    void handle(const QString& data);
    std::exception_ptr streamError(const QJsonObject& error) const;

    ServerSentEvents m_events;
    Answer m_answer;
    std::optional<QString> m_category;
    std::optional<QString> m_explanation;
};

} // namespace pm
