/*
 * Turns a model choice into JSON and back, and hashes it. encoded() writes what toJSON() builds;
 * decode() only parses the bytes and leaves the checks of the keys to fromJSON().
 */
#include "Models/ModelChoice.h"

#include "Foundation/JSONWriter.h"

#include <QHash>
#include <QJsonDocument>

namespace pm {

namespace {
// Shared by writer and reader; a changed key makes choices written earlier unreadable.
const QString kRouteKey = QStringLiteral("route");
const QString kModelKey = QStringLiteral("model");
} // namespace

QJsonObject ModelChoice::toJSON() const
{
    return QJsonObject{{kModelKey, model}, {kRouteKey, rawValue(route)}};
}

std::optional<ModelChoice> ModelChoice::fromJSON(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue routeValue = object.value(kRouteKey);
    const QJsonValue modelValue = object.value(kModelKey);
    // A missing key gives an undefined value, which fails here too. An empty model string passes.
    if (!routeValue.isString() || !modelValue.isString())
        return std::nullopt;
    const std::optional<Route> route = fromRaw<Route>(routeValue.toString());
    if (!route)
        return std::nullopt;
    return ModelChoice{*route, modelValue.toString()};
}

QByteArray ModelChoice::encoded() const
{
    // An id such as a/b is written as a\/b, which JSON readers turn back into a/b.
    return JSONWriter::write(toJSON(), {.escapeSlashes = true});
}

std::optional<ModelChoice> ModelChoice::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJSON(document.object());
}

size_t qHash(const ModelChoice& choice, size_t seed)
{
    // Hashes the same two fields operator== compares, so equal choices hash alike.
    return qHashMulti(seed, rawValue(choice.route), choice.model);
}

} // namespace pm
