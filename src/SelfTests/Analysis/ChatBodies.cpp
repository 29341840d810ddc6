/*
 * Parses the first request a scripted transport recorded and writes JSON objects or their keys as
 * text for a failure's detail.
 */
#include "SelfTests/Analysis/ChatBodies.h"

#include "Foundation/JSONWriter.h"
#include "SelfTests/Analysis/AnalysisChecks.h"

#include <QJsonArray>

namespace pm::ChatBodies {

QJsonObject first(const FakeChatCompletions& transport)
{
    const QList<HTTPRequest> requests = transport.requests();
    if (requests.isEmpty())
        return {};
    return AnalysisChecks::json(requests.first()).value_or(QJsonObject());
}

bool isInteger(const QJsonValue& value, qint64 number)
{
    // Compares as doubles, so 16000 and 16000.0 are equal, while the string "16000" fails; whole
    // numbers are exact up to 2^53.
    return value.isDouble() && value.toDouble() == double(number);
}

QString text(const QJsonObject& object)
{
    return QString::fromUtf8(JSONWriter::write(object));
}

QString keys(const QJsonObject& object)
{
    return QString::fromUtf8(JSONWriter::write(QJsonArray::fromStringList(object.keys())));
}

} // namespace pm::ChatBodies
