/*
 * Runs tables of base names through the parser and compares the results. parse gives back a title
 * for each name, and a date only if the name starts with a valid local time. track gives the kind
 * of a kept track and the recording names it may belong to, or nothing.
 */
#include "Recording/RecordingName.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using Parser = RecordingName;
using Kind = RecordedTrack::Kind;

// Builds the time in the process's own zone, as the parser is expected to do, so the results
// depend on TZ.
QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

struct ReadingCase {
    QString name;
    QString title;
    std::optional<QDateTime> date;
};

TEST(RecordingName, ReadsTheDateAndTitleOfABaseName)
{
    const QDateTime meet = local(2026, 9, 26, 14, 3);
    // With a valid date, the title is cut out only if a space and some text follow: "2026-09-26
    // 14.03Google Meet" has a date but keeps its whole name as title. Spaces and tabs around the
    // title are trimmed, a newline is not. Impossible dates, such as 29 February in 2026, leave
    // the name whole.
    const QList<ReadingCase> cases = {
        {"2026-09-26 14.03 Google Meet", "Google Meet", meet},
        {"2026-09-26 14.03", "2026-09-26 14.03", meet},
        {"2026-09-26 14.03Google Meet", "2026-09-26 14.03Google Meet", meet},
        {"2026-09-26 14.03   ", "2026-09-26 14.03   ", meet},
        {"2026-09-26 14.03   Google Meet  ", "Google Meet", meet},
        {"2026-09-26 14.03 \tTabbed\t", "Tabbed", meet},
        {"2026-09-26 14.03 Line\n", "Line\n", meet},
        {"26-09-2026 14.03 Zoom", "26-09-2026 14.03 Zoom", std::nullopt},
        {"Interview", "Interview", std::nullopt},
        {"2026-9-26 14.03 Call", "2026-9-26 14.03 Call", std::nullopt},
        {"2024-13-40 99.99 x", "2024-13-40 99.99 x", std::nullopt},
        {"2026-02-29 10.00 Leap", "2026-02-29 10.00 Leap", std::nullopt},
        {"2026-09-26 24.00 Late", "2026-09-26 24.00 Late", std::nullopt},
        // The hour that Europe/Berlin skips when summer time begins.
        {"2026-03-29 02.30 Night", "2026-03-29 02.30 Night", std::nullopt},
        {"2026-03-29 03.30 Night", "Night", local(2026, 3, 29, 3, 30)},
        // A combining mark joins the sixteenth character: the prefix is no date.
        {QString::fromUtf8("2026-09-26 14.03\u0301 Call"), QString::fromUtf8("2026-09-26 14.03\u0301 Call"), std::nullopt},
    };
    // In a zone without this clock change 02.30 would be a real time, and the skipped-hour case
    // would fail for no fault of the parser.
    ASSERT_EQ(qEnvironmentVariable("TZ"), "Europe/Berlin");
    const Parser parser;
    for (const auto& c : cases) {
        const auto reading = parser.parse(c.name);
        EXPECT_EQ(reading.title, c.title) << c.name.toStdString();
        EXPECT_EQ(reading.date, c.date) << c.name.toStdString();
    }
}

TEST(RecordingName, ACreationDateDoesNotChangeAnUnambiguousReading)
{
    const Parser parser;
    const auto reading = parser.parse("2026-09-26 14.03 Call", local(2020, 1, 1, 0, 0));
    EXPECT_EQ(reading.date, local(2026, 9, 26, 14, 3));
    // The creation date is no fallback either: a name without a date stays undated.
    EXPECT_EQ(parser.parse("Call", local(2020, 1, 1, 0, 0)).date, std::nullopt);
}

struct TrackCase {
    QString name;
    std::optional<Parser::TrackName> track;
};

TEST(RecordingName, RecognisesKeptTracks)
{
    const QString meet = "2026-09-26 14.03 Google Meet";
    // Only the last suffix counts. A number gives two candidates in order: "X - Microphone 02" may
    // belong to "X 2" or to "X". It is read as an integer, so "02" and "+4" pass, while 1,
    // negative and overflowing numbers or extra spaces mean that the name is no track.
    const QList<TrackCase> cases = {
        {meet + " - Microphone", Parser::TrackName{Kind::microphone, {meet}}},
        {meet + " - System Audio 3", Parser::TrackName{Kind::systemAudio, {meet + " 3", meet}}},
        {"X - Microphone 02", Parser::TrackName{Kind::microphone, {"X 2", "X"}}},
        {"X - Microphone +4", Parser::TrackName{Kind::microphone, {"X 4", "X"}}},
        {"X - Microphone 2 - System Audio", Parser::TrackName{Kind::systemAudio, {"X - Microphone 2"}}},
        {"X - Microphone - Microphone", Parser::TrackName{Kind::microphone, {"X - Microphone"}}},
        {"X - Microphone 1", std::nullopt},
        {"X - Microphone -2", std::nullopt},
        {"X - Microphone x", std::nullopt},
        {"X - Microphone 2 ", std::nullopt},
        {"X - Microphone  2", std::nullopt},
        {"X - Microphone 99999999999999999999", std::nullopt},
        {"X - microphone", std::nullopt},
        {"X - Microphones", std::nullopt},
        {"X-Microphone", std::nullopt},
        {"Google Meet", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parser::track(c.name), c.track) << c.name.toStdString();
}

TEST(RecordingName, NamesTrackKindsInEnglish)
{
    EXPECT_EQ(Parser::trackWord(Kind::microphone), "Microphone");
    EXPECT_EQ(Parser::trackWord(Kind::systemAudio), "System Audio");
}

} // namespace
} // namespace pm
