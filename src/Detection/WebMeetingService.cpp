#include "Detection/WebMeetingService.h"

#include "Detection/WebHosts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace pm {

namespace {

constexpr qsizetype kRoomCodeLength = 12;  // "abc-defg-hij"

QList<QUrl> parsed(const QStringList& addresses)
{
    QList<QUrl> urls;
    for (const QString& address : addresses) {
        const QUrl url(address, QUrl::StrictMode);
        if (!address.isEmpty() && url.isValid())
            urls.append(url);
    }
    return urls;
}

QString lowerHost(const QUrl& url)
{
    return url.host().toLower();
}

bool isMeetRoom(const QUrl& url)
{
    static const QRegularExpression room(QStringLiteral("^/[a-z]{3}-[a-z]{4}-[a-z]{3}\\b"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return !url.host().isEmpty() && lowerHost(url) == QLatin1String(WebHosts::kMeet)
        && room.match(url.path()).hasMatch();
}

bool isTeams(const QUrl& url)
{
    const QString host = lowerHost(url);
    if (host.isEmpty())
        return false;
    return std::any_of(WebHosts::kTeams.begin(), WebHosts::kTeams.end(), [&](const char* teams) {
        return host == QLatin1String(teams) || host.endsWith(QLatin1Char('.') + QLatin1String(teams));
    });
}

bool isMeetHost(const QUrl& url)
{
    return lowerHost(url) == QLatin1String(WebHosts::kMeet);
}

} // namespace

QString rawValue(WebMeetingService service)
{
    switch (service) {
    case WebMeetingService::googleMeet:
        return QStringLiteral("googleMeet");
    case WebMeetingService::microsoftTeams:
        return QStringLiteral("microsoftTeams");
    }
    return {};
}

template <>
QList<WebMeetingService> allCases<WebMeetingService>()
{
    return {WebMeetingService::googleMeet, WebMeetingService::microsoftTeams};
}

namespace WebMeetingServices {

QString displayName(WebMeetingService service)
{
    switch (service) {
    case WebMeetingService::googleMeet:
        return QStringLiteral(QT_TRANSLATE_NOOP("DetectedMeeting", "Google Meet"));
    case WebMeetingService::microsoftTeams:
        return QStringLiteral(QT_TRANSLATE_NOOP("DetectedMeeting", "Teams meeting"));
    }
    return {};
}

std::optional<WebMeetingService> identify(const QStringList& tabURLs)
{
    const QList<QUrl> urls = parsed(tabURLs);
    // Each test scans every tab before the next test begins.
    if (std::any_of(urls.begin(), urls.end(), isMeetRoom))
        return WebMeetingService::googleMeet;
    if (std::any_of(urls.begin(), urls.end(), isTeams))
        return WebMeetingService::microsoftTeams;
    if (std::any_of(urls.begin(), urls.end(), isMeetHost))
        return WebMeetingService::googleMeet;
    return std::nullopt;
}

std::optional<QString> meetRoomCode(const QStringList& tabURLs)
{
    for (const QUrl& url : parsed(tabURLs)) {
        if (isMeetRoom(url))
            return url.path().mid(1, kRoomCodeLength).toLower();
    }
    return std::nullopt;
}

} // namespace WebMeetingServices

} // namespace pm
