#include "Core/UpdateFeed.h"
#include "Support/FailureOf.h"
#include "UpdateFixtures.h"
#include "Update/UpdateFeedLatest.h"

#include <gtest/gtest.h>

using namespace pm;
using Server = LoopbackServer;

namespace {

const QString kFeedSignature = QString::fromLatin1(QByteArray(64, '\x11').toBase64());

QByteArray feed(const QString& url, const QString& digest = QString(64, 'A'))
{
    return QString(R"({"version": "0.3.0", "build": "412", "url": "%1", "sha256": "%2", "size": 12345678,
                      "notes": "  Fixes\n", "signature": "%3"})")
        .arg(url, digest, kFeedSignature)
        .toUtf8();
}

TEST(UpdateFeedTest, ReadsTheFeedAskedPastEveryCache)
{
    test::UpdateServer server([](const Server::Request&) {
        return Server::reply(200, feed("Parleyminder-0.3.0.tar.gz"), {{"Content-Type", "application/json"}});
    });
    const QUrl address = server.url("/feed/latest.json");

    const AppRelease release = UpdateFeed::latest(address, server.transport());

    EXPECT_EQ(release.version.description(), "0.3.0 (412)");
    EXPECT_EQ(release.url, server.url("/feed/Parleyminder-0.3.0.tar.gz"));
    EXPECT_EQ(release.sha256, QString(64, 'a'));
    EXPECT_EQ(release.size, 12345678);
    EXPECT_EQ(release.notes, "Fixes");
    const QList<Server::Request> requests = server.server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/feed/latest.json");
    EXPECT_EQ(requests[0].headers.value("cache-control"), "no-cache");
}

TEST(UpdateFeedTest, RefusesWhatIsntAReleaseOfOurs)
{
    struct Case {
        const char* name;
        Server::Reply reply;
        QString expected;  // after "The update information couldn't be read: "; "…" ends a start
    };
    const QList<Case> cases{
        {"a missing page", Server::reply(404, "no such feed"), "the server answered 404 for %1."},
        {"a success other than 200", Server::reply(203, feed("a.tar.gz")), "the server answered 203 for %1."},
        {"an http address", Server::reply(200, feed("http://127.0.0.1/a.tar.gz")),
         "the archive's address isn't HTTPS: http://127.0.0.1/a.tar.gz."},
        {"63 digits", Server::reply(200, feed("a.tar.gz", QString(63, 'a'))),
         "the archive's SHA-256 isn't 64 hexadecimal digits."},
        {"an HTML page", Server::reply(200, "<!doctype html><title>Sign in</title>"),
         "it isn't a release description (it isn't JSON: …"},
    };
    for (const Case& c : cases) {
        test::UpdateServer server([&](const Server::Request&) { return c.reply; });
        const QUrl address = server.url("/feed/latest.json");
        const std::optional<QString> failure
            = test::failureOf([&] { UpdateFeed::latest(address, server.transport()); });
        ASSERT_TRUE(failure) << c.name;
        const QString expected = "The update information couldn't be read: " + QString(c.expected).arg(address.toString());
        if (expected.endsWith(u'…'))
            EXPECT_TRUE(failure->startsWith(expected.chopped(1))) << c.name << ": " << failure->toStdString();
        else
            EXPECT_EQ(*failure, expected) << c.name;
    }
}

TEST(UpdateFeedTest, TheBuildsAddressCountsOnlyWhenItIsHTTPSAsWritten)
{
    EXPECT_EQ(UpdateFeed::httpsAddress("https://updates.example.com/feed/latest.json"),
              QUrl("https://updates.example.com/feed/latest.json"));
    for (const QString& refused : {QString("HTTPS://updates.example.com/feed.json"),
                                   QString("http://updates.example.com/feed.json"), QString("https:///feed.json"),
                                   QString("feed.json"), QString()})
        EXPECT_EQ(UpdateFeed::httpsAddress(refused), std::nullopt) << refused.toStdString();
}

} // namespace
