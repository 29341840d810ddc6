#pragma once
// Fetching the update feed: one GET past every cache, read into the release it describes.
// Owns nothing; any thread (blocks the caller for the exchange).

#include "Update/AppRelease.h"

namespace pm {
class HTTPTransport;
}

namespace pm::UpdateFeed {

inline constexpr double kFeedTimeout = 30;  // seconds without progress

// The release the feed at the address describes. Throws UpdateError::feed for a status other
// than 200 or a document that doesn't read, CancellationError on a cancel of the current task,
// and the transport's own error for a connection that failed. Never retried here.
AppRelease latest(const QUrl& feed, HTTPTransport& transport);

} // namespace pm::UpdateFeed
