/*
 * Converts a JSON array element by element, in order, giving up at the first non-string; an empty
 * array gives an empty list, not none.
 */
#include "Foundation/JSONStringList.h"

#include <QJsonArray>

namespace pm::JSONStringList {

std::optional<QStringList> from(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

} // namespace pm::JSONStringList
