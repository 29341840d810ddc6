/*
 * Fixes the text form of a session record and what is accepted when it is read back. One constant
 * record goes through encoding, decoding and a write to a folder, and each result is compared with
 * it. Its encoded bytes are then altered case by case, to show which changes make the whole record
 * unreadable and which cost only the attendees.
 */
#include "Recording/SessionRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// The second attendee has no address, so that entry must be written without an "e" key. The 120 ms
// of the start must survive as ".120".
const SessionRecord kCall{QUuid::fromString(QStringLiteral("6F1C2B7E-0D4A-4E55-9B61-0C5E1A2B3C4D")),
                          QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5, 120), Qt::UTC),
                          QStringLiteral("Zoom meeting"),
                          QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001")),
                          {{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.org")}, {QStringLiteral("Bob"), std::nullopt}}};

TEST(SessionRecord, IsWrittenInOneFormAndReadBackTheSame)
{
    EXPECT_EQ(kCall.encoded(),
              R"({"attendees":{"a":[{"e":"ada@example.org","n":"Ada Lovelace"},{"n":"Bob"}],"v":1},)"
              R"("id":"6F1C2B7E-0D4A-4E55-9B61-0C5E1A2B3C4D","label":"Zoom meeting",)"
              R"("meetingID":"00000000-0000-4000-8000-000000000001","start":"2025-03-14T09:30:05.120Z","v":1})");
    EXPECT_EQ(SessionRecord::decoded(kCall.encoded()), kCall);
    SessionRecord byHand = kCall;
    // An absent meeting id is accepted, whereas one that is present but malformed rejects the
    // record in the next test.
    byHand.meetingID.reset();
    byHand.attendees.clear();
    EXPECT_EQ(SessionRecord::decoded(byHand.encoded()), byHand);

    QTemporaryDir folder;
    kCall.write(folder.path());
    EXPECT_EQ(SessionRecord::read(folder.path()), kCall);
    // Hidden files are listed too, so a temporary file left by the write would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"session.json"});
    EXPECT_FALSE(SessionRecord::read(folder.filePath("elsewhere")));
}

TEST(SessionRecord, ReadsOnlyItsOwnForm)
{
    const QByteArray good = kCall.encoded();
    // replace() changes every match, so the two version cases alter the attendees' version along
    // with the record's. The last case includes a trailing comma, which follows only the
    // attendees' object, and so leaves the record's own version at 1.
    const struct {
        const char* name;
        QByteArray bytes;
        bool reads;
    } cases[] = {
        {"not JSON", "session", false},
        {"a list", "[]", false},
        {"another version", QByteArray(good).replace(R"("v":1})", R"("v":2})"), false},
        {"no version", QByteArray(good).replace(R"(,"v":1})", "}"), false},
        {"an id that isn't a UUID", QByteArray(good).replace("6F1C2B7E-", "6F1C2B7E"), false},
        {"no start", QByteArray(good).replace(R"("start")", R"("begin")"), false},
        {"a start that isn't a date", QByteArray(good).replace("2025-03-14T", "yesterday "), false},
        {"a label that isn't text", QByteArray(good).replace(R"("Zoom meeting")", "7"), false},
        {"a meeting id that isn't a UUID", QByteArray(good).replace("00000000-0000-4000", "meeting"), false},
        {"attendees of another form count as none", QByteArray(good).replace(R"("v":1},)", R"("v":9},)"), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<SessionRecord> read = SessionRecord::decoded(test.bytes);
        ASSERT_EQ(read.has_value(), test.reads);
        if (read) {
            EXPECT_EQ(read->label, kCall.label);
            EXPECT_TRUE(read->attendees.isEmpty());
        }
    }
}

} // namespace
