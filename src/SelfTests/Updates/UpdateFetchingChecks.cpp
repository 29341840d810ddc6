/*
 * Runs the updater's feed reader against a canned transport, so no server is needed. One fetch
 * gets a full 200 answer and is judged by the release read and the request sent; a second gets a
 * 404 and is judged by the error thrown.
 */
#include "SelfTests/Updates/UpdateFetchingChecks.h"

#include "Network/MockTransport.h"
#include "Update/UpdateFeedLatest.h"

namespace pm {

namespace {

// The updater's fake server: every request is kept and gets the same answer.
MockTransport cannedTransport(int status, const QByteArray& body)
{
    // The lambda holds its own copies of the status and body, so it doesn't depend on this call's
    // arguments staying alive.
    return MockTransport([status, body](const HTTPRequest&, int) { return MockTransport::response(status, body); });
}

} // namespace

void UpdateFetchingChecks::checkFetching()
{
    SelfTest::SuiteRun::title(QStringLiteral("Fetching the feed"));
    MockTransport feed = cannedTransport(
        200, QStringLiteral(R"({"version":"0.3.0","build":"412","url":"Parleyminder-0.3.0.tar.gz","sha256":"%1",)"
                            R"("signature":"%2"})")
                 .arg(sha256(), feedSignature())
                 .toUtf8());
    const AppRelease release = UpdateFeed::latest(feedURL(), feed);
    check(release.version.version == QLatin1String("0.3.0"), QStringLiteral("the release is read from the answer"));
    const QList<HTTPRequest> sent = feed.requests();
    // The list is tested for being empty first, because first() needs an element.
    check(!sent.isEmpty() && sent.first().url == feedURL() && sent.first().method == QLatin1String("GET")
              && sent.first().headers.value(QStringLiteral("Cache-Control")) == QLatin1String("no-cache"),
          QStringLiteral("the feed is fetched past any cache"));

    MockTransport missing = cannedTransport(404, QByteArrayLiteral("Not Found"));
    QString message;
    // No exception counts one failure and leaves early. An exception of another type leaves the
    // message empty, so the check for "404" below fails.
    try {
        UpdateFeed::latest(feedURL(), missing);
        check(false, QStringLiteral("a 404 is an error"));
        return;
    } catch (const UpdateError& error) {
        message = error.localizedDescription();
    } catch (const std::exception&) {
    }
    check(message.contains(QLatin1String("404")), QStringLiteral("a 404 is an error that says so"), message);
}

} // namespace pm
