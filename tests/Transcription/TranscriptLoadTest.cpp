/*
 * Runs TranscriptLoad::load with lambdas in place of the file reader and the duration reader, so
 * each test decides what a stage returns, throws or sets off. The text from the reader is parsed,
 * the parsed transcript goes to the duration callback, and the last argument limits how many
 * speakers get samples. A failed or cancelled load must give no transcript and no lines, and must
 * not ask for the duration.
 */
#include "Transcription/TranscriptLoad.h"

#include "Foundation/Cancellation.h"
#include "Platform/FileError.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <stop_token>

namespace pm {
namespace {

// Receives what speakers<Row> builds for a speaker. The checks read the label and the sample, not
// the stats.
struct Row {
    QString label;
    SpeakerStats stats;
    QString sample;
};

// Ana speaks twice, so four lines make three speakers, in the order they first speak: Ana, Bo, Cy.
const QString kThreeSpeakers = QStringLiteral("Call\n\n[00:00:00] Ana: one two three\n[00:00:05] Bo: four five six\n"
                                              "[00:00:10] Cy: seven eight nine\n[00:00:15] Ana: ten\n");

TEST(TranscriptLoad, TellsAFileThatIsGoneFromOneThatCantBeRead)
{
    QTemporaryDir folder;
    const QString there = QDir(folder.path()).filePath(QStringLiteral("There.txt"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString gone = QDir(folder.path()).filePath(QStringLiteral("Gone.txt"));
    // Both paths get the same EACCES, so the reader's error can't tell the cases apart; only the
    // file's presence in the folder can.
    const auto refuse = [](const QString& path) -> QString {
        throw FileError(FileError::Operation::read, path, EACCES);
    };
    const struct {
        const char* name;
        QString path;
        QString error;
    } cases[] = {
        {"missing", gone, QStringLiteral("“Gone.txt” wasn't found.")},
        {"there but unreadable", there,
         QStringLiteral("“There.txt” couldn't be read: ") + FileError(FileError::Operation::read, there, EACCES).localizedDescription()},
    };
    for (const auto& test : cases) {
        bool durationAsked = false;
        const TranscriptLoad loaded = TranscriptLoad::load(
            test.path, refuse, [&](const Transcript&) { durationAsked = true; return std::optional(1.0); }, 10);
        EXPECT_EQ(loaded.loadError, test.error) << test.name;
        EXPECT_FALSE(loaded.transcript) << test.name;
        EXPECT_FALSE(durationAsked) << test.name << ": nothing to measure";
        EXPECT_EQ(loaded.lines.count(), 0) << test.name;
    }
}

TEST(TranscriptLoad, GivesTheFirstSpeakersTheirSamplesAndMeasuresAgainstTheDurationItReads)
{
    const auto read = [](const QString&) { return kThreeSpeakers; };
    // "none" marks a speaker who was asked about but has no samples. An empty sample in a row
    // therefore means the limit left that speaker out and this wasn't called.
    const auto sampleOf = [](const SpeakerLines& lines, qsizetype speaker) {
        const QList<SpeakerSample> samples = lines.samples(speaker);
        return samples.isEmpty() ? QStringLiteral("none") : samples.first().text;
    };
    const struct {
        qsizetype asked;
        // Capped by the speakers there are: 100 asked for gives 3.
        qsizetype sampled;
        QStringList samples;
    } cases[] = {
        {0, 0, {"", "", ""}},
        {2, 2, {"one two three", "four five six", ""}},
        {3, 3, {"one two three", "four five six", "seven eight nine"}},
        {100, 3, {"one two three", "four five six", "seven eight nine"}},
    };
    for (const auto& test : cases) {
        // Stays without a value if the duration is never asked for, which a plain empty list
        // couldn't show.
        std::optional<QStringList> measured;
        const TranscriptLoad loaded = TranscriptLoad::load(QStringLiteral("/nowhere/Call.txt"), read,
                                                           [&](const Transcript& transcript) {
                                                               measured = QStringList();
                                                               for (const Transcript::Segment& segment : transcript.segments)
                                                                   measured->append(segment.text);
                                                               return std::optional(20.0);
                                                           },
                                                           test.asked);
        // The message dereferences loadError, but it is evaluated only when the assertion fails,
        // and then there is an error to show.
        ASSERT_FALSE(loaded.loadError) << loaded.loadError->toStdString();
        EXPECT_EQ(measured, (QStringList{"one two three", "four five six", "seven eight nine", "ten"}))
            << "the duration is read for the parsed transcript";
        EXPECT_EQ(loaded.audioDuration, 20.0);
        EXPECT_EQ(loaded.sampled, test.sampled) << test.asked;
        const QList<Row> rows = loaded.speakers<Row>(sampleOf);
        QStringList labels;
        QStringList samples;
        for (const Row& row : rows) {
            labels.append(row.label);
            samples.append(row.sample);
        }
        EXPECT_EQ(labels, (QStringList{"Ana", "Bo", "Cy"})) << test.asked;
        EXPECT_EQ(samples, test.samples) << test.asked;
    }
}

TEST(TranscriptLoad, ACancelEndsTheLoadAtTheNextStage)
{
    std::stop_source source;
    // load is given no stop token, so the cancel reaches it through this scope, which has to be
    // open around the call.
    const Cancellation::Scope scope(source.get_token());
    bool durationAsked = false;
    const TranscriptLoad loaded = TranscriptLoad::load(
        QStringLiteral("/nowhere/Call.txt"),
        [&](const QString&) {
            // The text is still returned after the stop request, so the missing transcript below
            // comes from the cancel and not from a failed read.
            source.request_stop();
            return kThreeSpeakers;
        },
        [&](const Transcript&) {
            durationAsked = true;
            return std::optional(20.0);
        },
        10);
    // A cancel isn't reported as an error.
    EXPECT_FALSE(loaded.loadError);
    EXPECT_FALSE(loaded.transcript) << "not parsed after the cancel";
    EXPECT_FALSE(durationAsked);
    EXPECT_EQ(loaded.lines.count(), 0);
}

} // namespace
} // namespace pm
