#include "MainWindow/RecordingLibraryNameParser.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using Parser = RecordingLibrary::NameParser;
using Kind = RecordedTrack::Kind;

QDateTime local(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

struct ReadingCase {
    QString name;
    QString title;
    std::optional<QDateTime> date;
};

TEST(RecordingLibraryNameParser, ReadsTheDateAndTitleOfABaseName)
{
    const QDateTime meet = local(2026, 9, 26, 14, 3);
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
    ASSERT_EQ(qEnvironmentVariable("TZ"), "Europe/Berlin");
    const Parser parser;
    for (const auto& c : cases) {
        const auto reading = parser.parse(c.name);
        EXPECT_EQ(reading.title, c.title) << c.name.toStdString();
        EXPECT_EQ(reading.date, c.date) << c.name.toStdString();
    }
}

TEST(RecordingLibraryNameParser, ACreationDateDoesNotChangeAnUnambiguousReading)
{
    const Parser parser;
    const auto reading = parser.parse("2026-09-26 14.03 Call", local(2020, 1, 1, 0, 0));
    EXPECT_EQ(reading.date, local(2026, 9, 26, 14, 3));
    EXPECT_EQ(parser.parse("Call", local(2020, 1, 1, 0, 0)).date, std::nullopt);
}

struct TrackCase {
    QString name;
    std::optional<Parser::TrackName> track;
};

TEST(RecordingLibraryNameParser, RecognisesKeptTracks)
{
    const QString meet = "2026-09-26 14.03 Google Meet";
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

TEST(RecordingLibraryNameParser, NamesTrackKindsInEnglish)
{
    EXPECT_EQ(Parser::trackWord(Kind::microphone), "Microphone");
    EXPECT_EQ(Parser::trackWord(Kind::systemAudio), "System Audio");
}

QStringList names(const QList<RecordingLibrary::NamedFile>& files)
{
    QStringList result;
    for (const auto& file : files)
        result.append(file.name);
    return result;
}

TEST(RecordingLibraryCompanions, FindsCompanionsInTheFileManagersOrder)
{
    const QList<RecordingLibrary::NamedFile> among = {
        {"B - Summary", "/r/B - Summary.md", {}}, {"B - notes 10", "/r/B - notes 10.md", {}},
        {"B - notes 9", "/r/B - notes 9.md", {}}, {"B - ", "/r/B - .md", {}},
        {"B-Notes", "/r/B-Notes.md", {}},         {"BB - Other", "/r/BB - Other.md", {}},
    };
    const auto found = RecordingLibrary::companions("B", among);
    EXPECT_EQ(names(found), QStringList({"notes 9", "notes 10", "Summary"}));
    EXPECT_EQ(found[0].url, "/r/B - notes 9.md");
    EXPECT_TRUE(RecordingLibrary::companions("C", among).isEmpty());
}

TEST(RecordingLibraryCompanions, GoToTheLongestRecordingNameOnly)
{
    const QList<RecordingLibrary::NamedFile> among = {{"A - B - Summary", "/r/A - B - Summary.md", {}},
                                                      {"A - C - Summary", "/r/A - C - Summary.md", {}}};
    EXPECT_EQ(names(RecordingLibrary::companions("A", among)), QStringList({"B - Summary", "C - Summary"}));
    const QSet<QString> recordings = {"A", "A - B"};
    EXPECT_EQ(names(RecordingLibrary::companions("A", among, recordings)), QStringList({"C - Summary"}));
    EXPECT_EQ(names(RecordingLibrary::companions("A - B", among, recordings)), QStringList({"Summary"}));
    const auto grouped = RecordingLibrary::companionsByRecording(recordings, among);
    EXPECT_EQ(names(grouped.value("A")), QStringList({"C - Summary"}));
    EXPECT_EQ(names(grouped.value("A - B")), QStringList({"Summary"}));
}

TEST(RecordingLibraryCompanions, ComparesNamesLikeTheFileManager)
{
    EXPECT_LT(RecordingLibrary::compareNames("notes 9", "notes 10"), 0);
    EXPECT_LT(RecordingLibrary::compareNames("apple", "Banana"), 0);
    EXPECT_GT(RecordingLibrary::compareNames("X 2", "X"), 0);
    EXPECT_EQ(RecordingLibrary::compareNames("Summary", "summary"), 0);
}

} // namespace
} // namespace pm
