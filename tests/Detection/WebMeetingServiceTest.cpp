/*
 * Checks how the URLs of browser tabs tell which web meeting is on, and how a service's names are
 * stored and shown. identify and meetRoomCode run over the same tab lists, so each case shows both
 * answers together.
 */
#include "Detection/WebMeetingService.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(WebMeetingService, IdentifiesTheServiceAndTheMeetRoomFromTabs)
{
    using S = WebMeetingService;
    struct Case {
        QStringList tabs;
        std::optional<S> service;
        std::optional<QString> code;
    };
    // A Meet room decides for Meet even after a Teams tab; without a room, a Teams tab wins over a
    // mere Meet page. Hosts match in any case and with subdomains, but only at a dot:
    // eu.teams.microsoft.com counts, notteams.microsoft.com doesn't. A room code needs the form of
    // abc-defg-hij in lower case and has to fill its path component, so abc-defg-hijk gives Meet
    // without a code.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"https://meet.google.com/abc-defg-hij?authuser=0"}, S::googleMeet, "abc-defg-hij"},
        {{"https://meet.google.com/landing", "https://teams.microsoft.com/l/meetup-join/x"}, S::microsoftTeams,
         std::nullopt},
        {{"https://teams.microsoft.com/l/x", "https://meet.google.com/abc-defg-hij"}, S::googleMeet, "abc-defg-hij"},
        {{"https://meet.google.com/landing"}, S::googleMeet, std::nullopt},
        {{"https://eu.teams.microsoft.com/x"}, S::microsoftTeams, std::nullopt},
        {{"https://TEAMS.LIVE.COM/meet/1"}, S::microsoftTeams, std::nullopt},
        {{"https://teams.cloud.microsoft/"}, S::microsoftTeams, std::nullopt},
        {{"https://gov.teams.microsoft.us/"}, S::microsoftTeams, std::nullopt},
        {{"https://notteams.microsoft.com/"}, std::nullopt, std::nullopt},
        {{"https://meet.google.com/ABC-DEFG-HIJ"}, S::googleMeet, std::nullopt},
        {{"https://meet.google.com/abc-defg-hijk"}, S::googleMeet, std::nullopt},
        {{"https://meet.google.com/abc-defg-hij/x"}, S::googleMeet, "abc-defg-hij"},
        {{"https://app.zoom.us/wc/123/join"}, std::nullopt, std::nullopt},
        {{"not a url", "https://example.com/"}, std::nullopt, std::nullopt},
        {{"meet.google.com/abc-defg-hij"}, std::nullopt, std::nullopt},
        // The first room in tab order gives the code.
        {{"https://meet.google.com/zzz-yyyy-xxx", "https://meet.google.com/abc-defg-hij"}, S::googleMeet,
         "zzz-yyyy-xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs.join(' ').toStdString());
        EXPECT_EQ(WebMeetingServices::identify(c.tabs), c.service);
        EXPECT_EQ(WebMeetingServices::meetRoomCode(c.tabs), c.code);
    }
}

TEST(WebMeetingService, RawValuesAndNames)
{
    // Goes over every value, so a new service gets its round trip checked by itself; its raw value
    // and shown name need lines of their own below.
    for (const WebMeetingService service : allCases<WebMeetingService>())
        EXPECT_EQ(fromRaw<WebMeetingService>(rawValue(service)), service);
    EXPECT_EQ(rawValue(WebMeetingService::googleMeet), "googleMeet");
    EXPECT_EQ(rawValue(WebMeetingService::microsoftTeams), "microsoftTeams");
    EXPECT_EQ(WebMeetingServices::displayName(WebMeetingService::googleMeet), "Google Meet");
    EXPECT_EQ(WebMeetingServices::displayName(WebMeetingService::microsoftTeams), "Teams meeting");
}

} // namespace
} // namespace pm
