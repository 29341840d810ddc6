/*
 * Collects the ids of the models named in a list of endpoints into a set, and reports an
 * unreadable list as an OpenRouterError.
 */
#include "Models/OpenRouterZeroRetention.h"

#include "Foundation/JSONRecord.h"
#include "Models/OpenRouterError.h"

namespace pm::OpenRouterZeroRetention {

QSet<QString> decode(const QByteArray& data, const QString& provider)
{
    const QString key = QStringLiteral("data");
    QStringList ids;
    try {
        const JSONRecord answer = JSONRecord::parse(data);
        // An endpoint without a readable id is skipped instead of failing the list.
        ids = answer.eachReadable(answer.requiredArray(key), key, [](const JSONRecord& endpoint) {
            return endpoint.requiredString(QStringLiteral("model_id"));
        });
    } catch (const DecodingError& error) {
        throw OpenRouterError::invalidResponse(
            provider,
            QStringLiteral("the list of endpoints that keep no data couldn't be read (") + error.localizedDescription()
                + QLatin1Char(')'));
    }
    ids.removeAll(QString());
    // Several endpoints of one model collapse into one id.
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace pm::OpenRouterZeroRetention
