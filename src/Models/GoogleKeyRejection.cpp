/*
 * Decides whether an error answer means a refused key, going from the status to the error's fields
 * and last to the wording of its message; the first sign that fits settles it.
 */
#include "Models/GoogleKeyRejection.h"

#include <QJsonArray>

namespace pm::GoogleKeyRejection {

namespace {

bool hasInvalidKeyReason(const QJsonObject& error)
{
    for (const QJsonObject& detail : details(error)) {
        if (detail.value(QStringLiteral("reason")) == QJsonValue(QStringLiteral("API_KEY_INVALID")))
            return true;
    }
    return false;
}

} // namespace

QList<QJsonObject> details(const QJsonObject& error)
{
    QList<QJsonObject> objects;
    for (const QJsonValue detail : error.value(QStringLiteral("details")).toArray()) {
        // One element that isn't an object voids the whole list, so reasons in the other elements
        // don't count either.
        if (!detail.isObject())
            return {};
        objects.append(detail.toObject());
    }
    return objects;
}

bool matches(int status, const std::optional<QJsonObject>& error)
{
    if (status == 401)
        return true;
    if (status == 403 && error && error->value(QStringLiteral("status")) == QJsonValue(QStringLiteral("PERMISSION_DENIED")))
        return true;
    // The reason and the message count under any status, such as 400; a 403 alone doesn't.
    if (error && hasInvalidKeyReason(*error))
        return true;
    if (!error)
        return false;
    const QJsonValue message = error->value(QStringLiteral("message"));
    return message.isString() && message.toString().contains(QLatin1String("API key not valid"));
}

} // namespace pm::GoogleKeyRejection
