/*
 * Works out what a browser's HTTP request means, from its raw bytes. isWholeHead() tells when to
 * stop reading, requestLine() then cuts out the first line, and parse() sorts it into code, denied
 * or other.
 */
#include "Models/OAuthCallback.h"

#include "Foundation/Trimming.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>
#include <optional>

namespace pm {

namespace {

// In bytes. One byte more counts as a whole head, so a peer that never sends the blank line can't
// be read from for ever.
constexpr qsizetype kHeadLimit = 65536;

// The first item of that name counts alone, and only when it holds more than spaces.
std::optional<QString> firstValue(const QList<std::pair<QString, QString>>& items, const QString& name)
{
    for (const auto& [itemName, value] : items) {
        if (itemName != name)
            continue;
        QString trimmed = Trimming::trimmedOfSpacesAndTabs(value);
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    }
    return std::nullopt;
}

} // namespace

bool OAuthCallback::isWholeHead(const QByteArray& received)
{
    return received.size() > kHeadLimit || received.contains("\r\n\r\n");
}

QString OAuthCallback::requestLine(const QByteArray& received)
{
    const qsizetype end = received.indexOf("\r\n");
    return QString::fromUtf8(end < 0 ? received : received.left(end));
}

OAuthCallback OAuthCallback::parse(const QString& requestLine)
{
    const QStringList pieces = requestLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "GET /callback?code=abc HTTP/1.1" gives three pieces; the version isn't needed.
    if (pieces.size() < 2 || pieces[0] != QLatin1String("GET"))
        return other();
    // The request holds only path and query, so a scheme and host are put in front to make a full
    // URL.
    const QUrl url(QStringLiteral("http://localhost") + pieces[1], QUrl::StrictMode);
    if (!url.isValid() || url.path(QUrl::FullyDecoded) != QLatin1String("/callback"))
        return other();
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // A usable code wins even beside an error; a blank one falls through to the reasons.
    if (std::optional<QString> code = firstValue(items, QStringLiteral("code")))
        return OAuthCallback::code(*code);
    // The description comes first: error=x&error_description=y gives y.
    for (const char* name : {"error_description", "error"}) {
        if (std::optional<QString> reason = firstValue(items, QLatin1String(name)))
            return denied(*reason);
    }
    //: In "OpenRouter didn't connect Parleyminder (%1)"
    return denied(QCoreApplication::translate("OAuthCallback", "no code came back"));
}

} // namespace pm
