#pragma once
// What the text engine of a provider's web API is built with: the address and credential it
// sends to, what the catalog knows of the model asked for and of the route's other text models,
// and how it sends (transport, pacing, idle limit, log, clock). A plain value; any thread.

#include "Analysis/AnalysisLog.h"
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
    // The route's text models listed, where a larger model is sought.
    QList<ModelInfo> alternatives{};
    std::shared_ptr<HTTPTransport> transport{};
    HTTPPacing pacing = HTTPPacing::engines();
    double idleTimeout = kIdleTimeout;
    ActivityLogFunction log = AnalysisLog::function();
    Clock* clock = &Clock::system();
};

} // namespace pm
