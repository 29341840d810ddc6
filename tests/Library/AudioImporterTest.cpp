/*
 * Checks the queue that imports audio files one after another, covering batches, progress,
 * failures, cancelling and destruction. Most tests use a scripted import that stays open until the
 * test finishes it by its call number, so a test can look at the importer while a file is still in
 * work. Handlers append to one list, and the tests turn the event loop until the expected starts
 * or outcomes have arrived. The last test runs the real conversion on files in a temporary folder.
 */
#include "EventLoopWaiting.h"
#include "ScriptedImport.h"

#include "Foundation/Cancellation.h"
#include "Library/AudioImporter.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/AudioImport.h"

#include <QDir>
#include <QUuid>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace pm;
using namespace pm::test;

namespace {

// One call of either handler. Successes and failures share this type and one list, so their order
// relative to each other is checked too.
struct Outcome {
    QString source;
    QString destination;   // empty for a failure
    bool isFirst = false;
    QString error;
    bool operator==(const Outcome&) const = default;
};

class AudioImporterTest : public testing::Test {
protected:
    // A test may end with an import still open, for instance after a failed assertion. Cancelling
    // and waiting here lets it end while the script and the list of outcomes still exist.
    ~AudioImporterTest() override
    {
        importer.cancel();
        test::waitUntil([this] { return !importer.isImporting(); });
    }

    // Starts are counted over the whole test, not per batch: after a batch of three, the next file
    // is start 4 and call 3.
    bool waitForStarts(int count)
    {
        return test::waitUntil([&] { return script.started().size() >= count; });
    }

    bool waitForOutcomes(int count)
    {
        return test::waitUntil([&] { return outcomes.size() >= count; });
    }

    ScriptedImport script;
    QList<Outcome> outcomes;
    // Declared after the script and the outcomes because it uses both, so it is also destroyed
    // before them.
    AudioImporter importer{[] { return QStringLiteral("/recordings"); }, script.function(),
                           AudioImporter::Outcomes{[this](const QString& source, const QString& destination,
                                                          bool isFirst) {
                                                       outcomes.append({source, destination, isFirst, {}});
                                                   },
                                                   [this](const QString& source, const AppError& error) {
                                                       outcomes.append({source, {}, false, error.localizedDescription()});
                                                   }}};
};

const QString kA = QStringLiteral("/in/a.wav");
const QString kB = QStringLiteral("/in/b.wav");
const QString kC = QStringLiteral("/in/c.wav");
const QString kD = QStringLiteral("/in/d.wav");
const QString kE = QStringLiteral("/in/e.wav");

TEST_F(AudioImporterTest, FilesAreImportedOneAfterAnotherAndOnlyTheFirstOfABatchIsFirst)
{
    importer.importFiles({kA, kB, kC});
    ASSERT_TRUE(waitForStarts(1));
    // The file in work is not counted as waiting: of three files, two wait.
    EXPECT_EQ(importer.current(), (AudioImporter::Current{kA, 0, 2}));
    // Gives a second import the chance to start by mistake before checking that the first is still
    // alone.
    test::turnEventLoop(20);
    EXPECT_EQ(script.started(), QStringList{kA});

    for (int call = 0; call < 3; ++call) {
        // A call can be finished once it has started, and the next one starts after the one before
        // it has ended, so each round waits first.
        ASSERT_TRUE(waitForStarts(call + 1));
        script.finish(call, ScriptedImport::End::succeed);
    }
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }));
    EXPECT_EQ(script.started(), (QStringList{kA, kB, kC}));
    EXPECT_EQ(outcomes, (QList<Outcome>{{kA, QStringLiteral("/recordings/imported 0.m4a"), true, {}},
                                        {kB, QStringLiteral("/recordings/imported 1.m4a"), false, {}},
                                        {kC, QStringLiteral("/recordings/imported 2.m4a"), false, {}}}));

    // The importer was idle again, so this file opens a new batch and counts as first.
    importer.importFiles({kD});
    ASSERT_TRUE(waitForStarts(4));
    script.finish(3, ScriptedImport::End::succeed);
    ASSERT_TRUE(waitForOutcomes(4));
    EXPECT_TRUE(outcomes[3].isFirst);
}

TEST_F(AudioImporterTest, FilesAddedDuringABatchJoinItAndAreNeverFirst)
{
    importer.importFiles({kA});
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(importer.current()->waiting, 0);
    // These files join the running batch. It already had its first file, so both must be reported
    // as not first.
    importer.importFiles({kB, kC});
    EXPECT_EQ(importer.current(), (AudioImporter::Current{kA, 0, 2}));
    // An empty list during a batch must neither clear the queue nor change the count.
    importer.importFiles({});
    EXPECT_EQ(importer.current()->waiting, 2);
    for (int call = 0; call < 3; ++call) {
        ASSERT_TRUE(waitForStarts(call + 1));
        script.finish(call, ScriptedImport::End::succeed);
    }
    ASSERT_TRUE(waitForOutcomes(3));
    EXPECT_EQ(outcomes[0].isFirst, true);
    EXPECT_EQ(outcomes[1].isFirst, false);
    EXPECT_EQ(outcomes[2].isFirst, false);
}

TEST_F(AudioImporterTest, AnEmptyListChangesNothingWhileIdle)
{
    int changes = 0;
    // Counts the signals, so a change announced without any real change is noticed as well.
    QObject::connect(&importer, &AudioImporter::currentChanged, &importer, [&] { ++changes; });
    importer.importFiles({});
    test::turnEventLoop(20);
    EXPECT_FALSE(importer.isImporting());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(script.started().isEmpty());
}

TEST_F(AudioImporterTest, AFailedFileIsReportedAndTheOthersAreStillImported)
{
    importer.importFiles({kA, kB, kC});
    ASSERT_TRUE(waitForStarts(1));
    script.finish(0, ScriptedImport::End::succeed);
    ASSERT_TRUE(waitForStarts(2));
    // The failure falls in the middle so that the test shows both that the earlier result stands
    // and that the queue moves on to the last file.
    script.finish(1, ScriptedImport::End::fail);
    ASSERT_TRUE(waitForStarts(3));
    script.finish(2, ScriptedImport::End::succeed);
    ASSERT_TRUE(waitForOutcomes(3));
    // The text comes from the error that the script raised and has to arrive unaltered.
    EXPECT_EQ(outcomes[1], (Outcome{kB, {}, false, QStringLiteral("It broke.")}));
    EXPECT_EQ(outcomes[2].source, kC);
    EXPECT_FALSE(outcomes[2].destination.isEmpty());
}

TEST_F(AudioImporterTest, ProgressShownNeverGoesBack)
{
    QList<double> shown;
    // Listens for the first file only. The second one starts again at 0, which is not a step back.
    QObject::connect(&importer, &AudioImporter::currentChanged, &importer, [&] {
        if (importer.current() && importer.current()->source == kA)
            shown.append(importer.current()->progress);
    });
    importer.importFiles({kA, kB});
    ASSERT_TRUE(waitForStarts(1));
    // Drops the values recorded while the import was starting, leaving just the scripted steps.
    shown.clear();
    // Of the four reports, 0.3 is lower than 0.4 and the second 0.5 repeats the first, so neither
    // is announced and 0.4, 0.5 remain.
    script.finish(0, ScriptedImport::End::succeed, {0.4, 0.3, 0.5, 0.5});
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(shown, (QList<double>{0.4, 0.5}));
    ASSERT_TRUE(waitForStarts(2));
    EXPECT_EQ(importer.current(), (AudioImporter::Current{kB, 0, 0}));
    script.finish(1, ScriptedImport::End::succeed);
}

TEST_F(AudioImporterTest, CancellingStopsTheBatchWithoutCallingAHandler)
{
    importer.importFiles({kA, kB, kC});
    ASSERT_TRUE(waitForStarts(1));
    importer.cancel();
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }));
    // Becoming idle is not enough: a handler call still queued would arrive during these turns.
    test::turnEventLoop(20);
    EXPECT_TRUE(outcomes.isEmpty());
    // The waiting files are given up together with the one in work.
    EXPECT_EQ(script.started(), QStringList{kA});
}

TEST_F(AudioImporterTest, AReleasedImporterCallsNoHandler)
{
    // Stands outside the inner block because it has to outlive the importer: the import is
    // finished after the importer is gone. Neither the result nor the progress may reach the
    // handler, and the second file must not start.
    ScriptedImport own;
    bool called = false;
    {
        AudioImporter gone([] { return QStringLiteral("/recordings"); }, own.function(),
                           {[&](const QString&, const QString&, bool) { called = true; }, {}});
        gone.importFiles({kA, kB});
        ASSERT_TRUE(test::waitUntil([&] { return own.started().size() == 1; }));
    }
    own.finish(0, ScriptedImport::End::succeed, {0.5});
    test::turnEventLoop(50);
    EXPECT_FALSE(called);
    EXPECT_EQ(own.started().size(), 1);
}

// The real import behind the queue: a cancel during the conversion leaves the folder as it was.
TEST(AudioImporterRealTest, CancellingMidConversionLeavesTheFolderAsItWas)
{
    // A random name keeps runs apart, so the folder is empty at the start and any entry found at
    // the end came from this import.
    const QString root = QDir::tempPath() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString recordings = root + QStringLiteral("/recordings");
    QDir().mkpath(recordings);
    const QString source = root + QStringLiteral("/Long.wav");
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::wav;
    encoding.channels = 2;
    {
        // The writer has its own block, so it is finished and destroyed before the importer reads
        // the file.
        AudioFileWriter writer = AudioFileWriter::create(source, encoding);
        // Ten seconds of two channels at 48000 frames a second, 960000 values. The loop appends
        // them 18 times to make 180 seconds, which leaves time to cancel before the conversion is
        // done. The writer is given frames, not values, hence 480000.
        std::vector<float> silence(48000 * 2 * 10, 0.1f);
        for (int second = 0; second < 180; second += 10)
            writer.append(silence.data(), 48000 * 10);
        writer.finish();
    }
    bool handled = false;
    AudioImporter importer([&] { return recordings; }, {[&](const QString&, const QString&, bool) { handled = true; },
                                                        [&](const QString&, const AppError&) { handled = true; }});
    // Cancelling at the first progress above 0 places the cancel inside the conversion, not before
    // it or after it.
    QObject::connect(&importer, &AudioImporter::currentChanged, &importer, [&] {
        if (importer.current() && importer.current()->progress > 0)
            importer.cancel();
    });
    importer.importFiles({source});
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }, 60000));
    EXPECT_FALSE(handled);
    // Hidden entries are listed too, so a partial file left under a hidden name would fail the
    // test.
    EXPECT_TRUE(QDir(recordings).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
