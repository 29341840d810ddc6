#pragma once
// The public web hosts of the call services, in one place for recognising a browser's tabs
// and for finding call links in calendar events.
// Constants; any thread.

#include <array>

namespace pm::WebHosts {

inline constexpr char kMeet[] = "meet.google.com";

// The main, consumer, cloud and United States government hosts, in that order.
inline constexpr std::array<const char*, 4> kTeams{"teams.microsoft.com", "teams.live.com", "teams.cloud.microsoft",
                                                   "teams.microsoft.us"};

// The commercial and the government host.
inline constexpr std::array<const char*, 2> kZoom{"zoom.us", "zoomgov.com"};

inline constexpr char kFaceTime[] = "facetime.apple.com";

} // namespace pm::WebHosts
