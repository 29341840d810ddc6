/*
 * Sends one request and hands the body of a 200 answer to AppRelease::parse, together with the
 * feed's address.
 */
#include "Update/UpdateFeedLatest.h"

#include "Network/HTTPTransport.h"
#include "Update/UpdateError.h"

namespace pm {

AppRelease UpdateFeed::latest(const QUrl& feed, HTTPTransport& transport)
{
    HTTPRequest request;
    request.url = feed;
    request.headers.insert(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    request.timeout = kFeedTimeout;
    const HTTPResponse response = transport.sendCancellable(request);
    // Tested before parsing, so that a server's error page isn't read as a feed.
    if (response.status != 200)
        throw UpdateError::feed(UpdateError::serverAnswered(response.status, feed.toString()));
    return AppRelease::parse(response.body, feed);
}

} // namespace pm
