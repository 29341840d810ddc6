#include "Network/ConnectionFailure.h"

#include "Foundation/ByteCountFormatter.h"
#include "Network/ExplanationFormat.h"

#include <QCoreApplication>
#include <QStringList>

namespace pm::ConnectionFailure {

namespace {

QString stageSentence(const Facts& facts)
{
    QString format;
    if (!facts.stage) {
        //: After the system's “The network connection was lost.” or “The request timed out.”, when the stage it failed at isn't known: %lld = seconds, %@ = the server's host
        format = QCoreApplication::translate("ConnectionFailure", "It happened %lld s into the request to %@.");
    } else if (*facts.stage == Stage::sending) {
        //: After the system's “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server's host
        format = QCoreApplication::translate("ConnectionFailure", "It happened %lld s into the request to %@, while it was being sent.");
    } else if (*facts.stage == Stage::waiting) {
        //: After the system's “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server's host
        format = QCoreApplication::translate("ConnectionFailure", "It happened %lld s into the request to %@, after it was sent and before any answer.");
    } else {
        //: After the system's “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server's host
        format = QCoreApplication::translate("ConnectionFailure", "It happened %lld s into the request to %@, while the answer was coming.");
    }
    return ExplanationFormat::filled(format, {facts.host}, facts.seconds);
}

QString networkSentence(bool stayedOnline)
{
    if (stayedOnline) {
        //: The system saw no change in this computer's network while the request ran.
        return QCoreApplication::translate("ConnectionFailure", "This computer's network stayed up throughout: the problem lies with the server or the way to it.");
    }
    //: The system saw this computer go offline or change networks (Wi-Fi, VPN…) while the request ran.
    return QCoreApplication::translate("ConnectionFailure", "This computer's network went down or changed during the request.");
}

QString protocolWords(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("h3"))
        return QStringLiteral("HTTP/3");
    if (lower == QLatin1String("h2"))
        return QStringLiteral("HTTP/2");
    return name.toUpper();
}

QStringList details(int code, const Facts& facts)
{
    QStringList parts{QString::number(code)};
    if (facts.protocolName)
        parts.append(protocolWords(*facts.protocolName));
    if (facts.expected > 0 && facts.sent)
        parts.append(ByteCountFormatter::fileString(*facts.sent) + QLatin1Char('/')
                     + ByteCountFormatter::fileString(facts.expected));
    if (facts.requestID) {
        //: Last of the details in parentheses after a connection lost: “(-1005 · HTTP/3 · 7.3 MB/8 MB · request 4a9e5a3a8c5c)”. %@ = the ID Parleyminder's server logs the request under
        parts.append(ExplanationFormat::filled(QCoreApplication::translate("ConnectionFailure", "request %@"), {*facts.requestID}));
    }
    return parts;
}

} // namespace

bool explains(int code)
{
    return code == URLError::networkConnectionLost || code == URLError::timedOut;
}

URLError explained(const URLError& error, const Facts& facts)
{
    if (!explains(error.code()))
        return error;
    URLError::UserInfo info = error.userInfo();
    info.localizedDescription = description(error.localizedDescription(), error.code(), facts);
    return URLError(error.code(), info);
}

QString description(const QString& message, int code, const Facts& facts)
{
    QStringList sentences{message, stageSentence(facts)};
    if (facts.stayedOnline)
        sentences.append(networkSentence(*facts.stayedOnline));
    return sentences.join(QLatin1Char(' ')) + QStringLiteral(" (") + details(code, facts).join(QStringLiteral(" · "))
        + QLatin1Char(')');
}

} // namespace pm::ConnectionFailure
