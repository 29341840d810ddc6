#include "Support/FailureOf.h"
#include "Update/AppRelease.h"
#include "Update/UpdateCheckResult.h"
#include "Update/UpdateError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;

namespace {

const QUrl kFeed("https://updates.example.com/feed/latest.json");
const QString kDigest = QString(64, 'a');
const QString kSignature = QString::fromLatin1(QByteArray(64, '\x5a').toBase64());

QJsonObject minimalFeed()
{
    return {{"version", "0.3.0"}, {"url", "Parleyminder-0.3.0.tar.gz"}, {"sha256", kDigest},
            {"signature", kSignature}};
}

QByteArray document(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

TEST(AppReleaseTest, ReadsEveryMemberOfAFullFeed)
{
    QJsonObject feed = minimalFeed();
    feed.insert("build", "412");
    feed.insert("sha256", kDigest.toUpper().replace(0, 2, "0F"));
    feed.insert("size", 12345678);
    feed.insert("minimumSystemVersion", "2.31");
    feed.insert("notes", "  Fixes\n");
    feed.insert("unknown", true);

    const AppRelease release = AppRelease::parse(document(feed), kFeed);

    EXPECT_EQ(release.version.description(), "0.3.0 (412)");
    EXPECT_EQ(release.url, QUrl("https://updates.example.com/feed/Parleyminder-0.3.0.tar.gz"));
    EXPECT_EQ(release.sha256, "0f" + QString(62, 'a'));
    EXPECT_EQ(release.signature, QByteArray(64, '\x5a'));
    EXPECT_EQ(release.size, 12345678);
    EXPECT_EQ(release.minimumSystemVersion, "2.31");
    EXPECT_EQ(release.notes, "Fixes");
}

TEST(AppReleaseTest, OptionalMembersMayBeMissingOrBlank)
{
    const AppRelease release = AppRelease::parse(document(with(minimalFeed(), "notes", " \t\n")), kFeed);
    EXPECT_EQ(release.version.build, "");
    EXPECT_EQ(release.size, std::nullopt);
    EXPECT_EQ(release.minimumSystemVersion, std::nullopt);
    EXPECT_EQ(release.notes, std::nullopt);

    const AppRelease nulls = AppRelease::parse(document(with(minimalFeed(), "build", QJsonValue::Null)), kFeed);
    EXPECT_EQ(nulls.version.build, "");
}

TEST(AppReleaseTest, AnAbsoluteHTTPSAddressIsUsedAsItIs)
{
    const AppRelease release = AppRelease::parse(
        document(with(minimalFeed(), "url", "https://cdn.example.org/a/Parleyminder-0.3.0.tar.gz")), kFeed);
    EXPECT_EQ(release.url, QUrl("https://cdn.example.org/a/Parleyminder-0.3.0.tar.gz"));
}

TEST(AppReleaseTest, RefusesFeedsThatBreakARule)
{
    const QString wrongKind = "The update information couldn't be read: it isn't a release description (“build” isn't text).";
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;  // the whole sentence, or its start when it ends with "…"
    };
    const QList<Case> cases{
        {"an http address", document(with(minimalFeed(), "url", "http://updates.example.com/a.tar.gz")),
         "The update information couldn't be read: the archive's address isn't HTTPS: http://updates.example.com/a.tar.gz."},
        {"an upper-case scheme", document(with(minimalFeed(), "url", "HTTPS://updates.example.com/a.tar.gz")),
         "The update information couldn't be read: the archive's address isn't HTTPS: HTTPS://updates.example.com/a.tar.gz."},
        {"63 digits", document(with(minimalFeed(), "sha256", QString(63, 'a'))),
         "The update information couldn't be read: the archive's SHA-256 isn't 64 hexadecimal digits."},
        {"a letter past f", document(with(minimalFeed(), "sha256", QString(63, 'a') + "g")),
         "The update information couldn't be read: the archive's SHA-256 isn't 64 hexadecimal digits."},
        {"a version of one space", document(with(minimalFeed(), "version", " ")),
         "The update information couldn't be read: it has no version."},
        {"no signature", document(with(minimalFeed(), "signature", QJsonValue::Undefined)),
         "The update information couldn't be read: it has no signature."},
        {"a signature of 63 bytes",
         document(with(minimalFeed(), "signature", QString::fromLatin1(QByteArray(63, 'x').toBase64()))),
         "The update information couldn't be read: it has no signature."},
        {"a signature that isn't Base64", document(with(minimalFeed(), "signature", QString(88, '*'))),
         "The update information couldn't be read: it has no signature."},
        {"a number for the build", document(with(minimalFeed(), "build", 412)), wrongKind},
        {"no url", document(with(minimalFeed(), "url", QJsonValue::Undefined)),
         "The update information couldn't be read: it isn't a release description (“url” is missing)."},
        {"an HTML page", "<html><body>Not here</body></html>",
         "The update information couldn't be read: it isn't a release description (it isn't JSON: …"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> failure = test::failureOf([&] { AppRelease::parse(c.bytes, kFeed); });
        ASSERT_TRUE(failure) << c.name;
        if (c.expected.endsWith(u'…'))
            EXPECT_TRUE(failure->startsWith(c.expected.chopped(1))) << c.name << ": " << failure->toStdString();
        else
            EXPECT_EQ(*failure, c.expected) << c.name;
    }
}

// The version names the downloaded archive's file in the work folder.
TEST(AppReleaseTest, RefusesAVersionThatCantNameAFile)
{
    for (const QString& version : {QString("../../x"), QString("0.3/0"), QString("0.3.0") + QChar(0) + "x",
                                   QString("..")}) {
        const std::optional<QString> failure = test::failureOf(
            [&] { AppRelease::parse(document(with(minimalFeed(), "version", version)), kFeed); });
        EXPECT_EQ(failure, "The update information couldn't be read: the version “" + version + "” can't name a file.")
            << version.toStdString();
    }
    EXPECT_EQ(AppRelease::parse(document(with(minimalFeed(), "version", "0.3.0-beta.1")), kFeed).version.version,
              "0.3.0-beta.1");
}

TEST(AppReleaseTest, RunsOnACLibraryNoOlderThanItsMinimum)
{
    AppRelease release = AppRelease::parse(document(minimalFeed()), kFeed);
    EXPECT_TRUE(release.runs("2.36"));
    release.minimumSystemVersion = "2.36";
    EXPECT_TRUE(release.runs("2.36"));
    EXPECT_TRUE(release.runs("2.36.1"));
    EXPECT_FALSE(release.runs("2.35.9"));
    EXPECT_FALSE(AppRelease::systemVersion().isEmpty());
    EXPECT_EQ(AppVersion::compare(AppRelease::systemVersion(), "2.0"), std::strong_ordering::greater);
}

TEST(AppReleaseTest, OffersOnlyNewerReleasesThatRunHere)
{
    const AppVersion running{"0.2.0", "100"};
    struct Case {
        AppVersion offered;
        std::optional<QString> minimum;
        UpdateCheckResult::Kind expected;
    };
    const QList<Case> cases{
        {{"0.3.0", "120"}, "2.31", UpdateCheckResult::Kind::available},
        {{"0.2.0", "100"}, std::nullopt, UpdateCheckResult::Kind::upToDate},
        {{"0.1.9", "140"}, std::nullopt, UpdateCheckResult::Kind::upToDate},
        {{"0.2.0", "101"}, std::nullopt, UpdateCheckResult::Kind::available},
        {{"0.3.0", "120"}, "2.40", UpdateCheckResult::Kind::needsNewerSystem},
    };
    for (const Case& c : cases) {
        AppRelease release = AppRelease::parse(document(minimalFeed()), kFeed);
        release.version = c.offered;
        release.minimumSystemVersion = c.minimum;
        const UpdateCheckResult result(release, running, "2.36");
        EXPECT_EQ(result.kind, c.expected) << c.offered.description().toStdString();
        EXPECT_EQ(result.release.has_value(), c.expected != UpdateCheckResult::Kind::upToDate);
        if (result.release) {
            EXPECT_EQ(*result.release, release);
        }
    }
}

} // namespace
