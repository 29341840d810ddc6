#pragma once
// A model and the route that reaches it: what the settings store, the pickers offer
// and the engine factory turns into an engine. A plain value; any thread.

#include "Models/Route.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace pm {

struct ModelChoice {
    Route route = Route::openRouter;
    QString model;  // the id as the route's API names it

    // {"model": id, "route": raw value}
    QJsonObject toJSON() const;
    // Strict: both keys required as strings, the route one of the raw values.
    static std::optional<ModelChoice> fromJSON(const QJsonValue& value);

    // The JSON object as bytes, as the platform's plain encoder writes them.
    QByteArray encoded() const;
    static std::optional<ModelChoice> decode(const QByteArray& data);

    bool operator==(const ModelChoice&) const = default;
};

size_t qHash(const ModelChoice& choice, size_t seed = 0);

} // namespace pm
