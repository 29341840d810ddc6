#pragma once
// The explanation of a lost or timed-out connection: how long into the request, at
// which stage, whether the computer's network stayed up, and the technical details.
// Stateless; any thread.

#include "Foundation/URLError.h"

#include <QString>
#include <optional>

namespace pm::ConnectionFailure {

enum class Stage { sending, waiting, answering };

struct Facts {
    QString host;
    int seconds = 0;
    std::optional<Stage> stage;
    std::optional<bool> stayedOnline;
    std::optional<QString> protocolName;
    std::optional<qint64> sent;
    qint64 expected = 0;
    std::optional<QString> requestID;
    bool operator==(const Facts&) const = default;
};

// The codes explained here: networkConnectionLost and timedOut.
bool explains(int code);

// The same error (code and user info kept) with the explanation as its description;
// an error with another code comes back unchanged.
URLError explained(const URLError& error, const Facts& facts);

// message is the error's own sentence ("The request timed out.").
QString description(const QString& message, int code, const Facts& facts);

} // namespace pm::ConnectionFailure
