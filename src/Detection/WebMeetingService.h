#pragma once
// The web meetings recognised from a browser's open tabs (Google Meet, Microsoft Teams),
// and the Meet room code among those tabs.
// Constants and pure functions; any thread.

#include "Foundation/RawValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

enum class WebMeetingService { googleMeet, microsoftTeams };

QString rawValue(WebMeetingService service);
template <>
QList<WebMeetingService> allCases<WebMeetingService>();

namespace WebMeetingServices {

// "Google Meet", "Teams meeting": the service's name in labels and in the log.
QString displayName(WebMeetingService service);

// A Meet room wins over a Teams tab (also on a Teams subdomain), which wins over any other
// Meet page; none for addresses that don't parse or show neither.
std::optional<WebMeetingService> identify(const QStringList& tabURLs);

// The lower-cased code of the first Meet room among the tabs ("abc-defg-hij").
std::optional<QString> meetRoomCode(const QStringList& tabURLs);

} // namespace WebMeetingServices

} // namespace pm
