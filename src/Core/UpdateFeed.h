#pragma once
// Where the update feed is: the address this build names, when it is an https address.
// Owns nothing; any thread (the build's constant is read afresh at each call).

#include <QUrl>
#include <optional>

namespace pm::UpdateFeed {

// The build's feed address when its scheme is exactly "https" as written ("HTTPS" and
// "http" are refused) and it names a host; none otherwise, and then nothing updates.
std::optional<QUrl> url();

// The same rule for any text, for the checks and the catalog's own address.
std::optional<QUrl> httpsAddress(const QString& text);

} // namespace pm::UpdateFeed
