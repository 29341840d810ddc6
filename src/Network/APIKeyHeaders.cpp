/*
 * Compares every header name without regard to case, since QMap's own lookup is case-sensitive and
 * would miss "X-API-Key".
 */
#include "Network/APIKeyHeaders.h"

namespace pm::APIKeyHeaders {

bool carriesKey(const QMap<QString, QString>& headers)
{
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        if (it.key().compare(QLatin1String(kAnthropic), Qt::CaseInsensitive) == 0
            || it.key().compare(QLatin1String(kGoogle), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace pm::APIKeyHeaders
