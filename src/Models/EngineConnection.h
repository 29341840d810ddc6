#pragma once
// What every engine of a provider's web API, for text and for speech, is built with: the
// address and credential it sends to, what the catalog knows of the model asked for and of the
// route's other models, and how it sends (transport, pacing, idle limit, log, clock).
// A plain value; any thread.

#include "Core/ActivityEntry.h"
#include "Foundation/Clock.h"
#include "Models/ModelInfo.h"
#include "Network/HTTPPacing.h"
#include "Network/HTTPTransport.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace pm {

struct EngineConnection {
    static constexpr double kIdleTimeout = 180;

    QUrl baseURL{};
    QString token{};
    // The catalog's model of the request's id; none when unlisted.
    std::optional<ModelInfo> info{};
    // The route's models of the capability listed, where another model is sought.
    QList<ModelInfo> alternatives{};
    std::shared_ptr<HTTPTransport> transport{};
    HTTPPacing pacing = HTTPPacing::engines();
    double idleTimeout = kIdleTimeout;
    // The text engines' log; a speech engine logs into the report of each slice instead.
    ActivityLogFunction log{};
    Clock* clock = &Clock::system();

    // The same connection logging elsewhere: a speech engine's into the report of a slice.
    EngineConnection loggingTo(ActivityLogFunction sliceLog) const
    {
        EngineConnection copy = *this;
        copy.log = std::move(sliceLog);
        return copy;
    }
};

} // namespace pm
