/*
 * Looks up header values, with retryAfter() going through header() so both share one lower-casing
 * rule.
 */
#include "Network/HTTPResponse.h"

#include "Foundation/NumberParsing.h"

namespace pm {

std::optional<QString> HTTPResponse::header(const QString& name) const
{
    // Lowers the asked name alone; a key stored with capitals would not be found.
    const auto found = headers.constFind(name.toLower());
    if (found == headers.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<double> HTTPResponse::retryAfter() const
{
    const std::optional<QString> value = header(QStringLiteral("Retry-After"));
    if (!value)
        return std::nullopt;
    return NumberParsing::parseDouble(*value);
}

} // namespace pm
