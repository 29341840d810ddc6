// Things that aren't files, named like recordings and transcripts in the recordings folder: a
// FIFO, a socket and a link to /dev/zero. The listing, the durations, the search, the import
// (chosen or dropped) and a transcription each finish with them at once, and with a clear error
// where one is shown; nothing waits for a writer or reads a device without end.

#include "EventLoopWaiting.h"
#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"

#include "Foundation/AppError.h"
#include "Library/AudioImporter.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingSearch.h"
#include "Recording/AudioFixtures.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"
#include "Transcription/ScriptedSpeechEngine.h"
#include "Transcription/TranscriptionService.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace pm {
namespace {

using test::HangGuard;

// Puts one real recording with its transcript in a folder beside six special entries, then runs
// the listing, search, import, drop filter and transcription over them. The tests expect either
// the real recording as the sole result, or a refusal worded as notRegular() builds it. Calls that
// could block stand inside a HangGuard scope, and waitUntil puts a limit on work that finishes
// later. The folder's entries, recorded once the fixture is filled, are the baseline that shows a
// refused import or transcription added and removed nothing.
const QString kCall = QStringLiteral("2026-09-24 10.00 Call");

// Only the last part of the path goes into the message: “Pipe.m4a” isn't a regular file. The
// import test compares the whole text, curly quotes included, so a change of wording in the
// program has to be made here too.
QString notRegular(const QString& path)
{
    return QStringLiteral("“%1” isn't a regular file.").arg(QFileInfo(path).fileName());
}

class RecordingsFolderNonFiles : public testing::Test {
protected:
    RecordingsFolderNonFiles()
    {
        test::writeTone(call(), 48000);
        m_folder.make(kCall + QStringLiteral(".txt"), "Hello from the call");
        m_others = test::makeNonFiles(m_folder.path());
        m_otherTexts = test::makeNonFiles(m_folder.path(), QStringLiteral("txt"));
        // Taken last, once every file and special entry exists; taken earlier, the later
        // comparisons would report the fixture's own files as leftovers.
        m_before = entries();
    }

    QString call() const { return m_folder.file(kCall + QStringLiteral(".m4a")); }

    // Every entry of the folder, hidden and special ones included.
    QStringList entries() const
    {
        // QDir leaves FIFOs, sockets and devices out unless System is given. Sorting by name lets
        // two listings be compared as plain lists, whatever order the drive returns.
        return QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
    }

    test::LibraryFolder m_folder;
    QStringList m_others;      // Pipe.m4a, Socket.m4a, Zero.m4a
    QStringList m_otherTexts;  // Pipe.txt, Socket.txt, Zero.txt
    QStringList m_before;
};

TEST_F(RecordingsFolderNonFiles, TheListingPassesThemByAndTheDurationsAreReadAround)
{
    // Without three paths the loops below would run over nothing and pass without having tested
    // anything.
    ASSERT_EQ(m_others.size(), 3);
    {
        const HangGuard guard("listing the folder");
        const RecordingLibrary::Listing listing = RecordingLibrary::list(m_folder.path());
        EXPECT_EQ(listing.status, RecordingLibrary::Status::ready());
        ASSERT_EQ(listing.items.size(), 1);
        EXPECT_EQ(listing.items[0].url, call());
        EXPECT_TRUE(listing.items[0].hasTranscript());
    }
    for (const QString& path : m_others) {
        // One guard for each path, so its label names the file being read.
        const HangGuard guard("reading the duration of " + path.toStdString());
        EXPECT_EQ(RecordingLibrary::readDuration(path), std::nullopt);
    }

    // Listed as recordings while they were files, read once they no longer are: the library's
    // batch goes on to the recording listed after them.
    NotificationCenter center;
    auto listing = std::make_shared<test::ScriptedListing>();
    RecordingLibrary::Seams seams = test::scriptedSeams(listing, center);
    // The listing is scripted, but durations are read by the real function, since that is what has
    // to cope with the special entries.
    seams.readDuration = &RecordingLibrary::readDuration;
    RecordingLibrary library(m_folder.path(), 0.05, seams);
    QList<RecordingLibrary::Item> items;
    // Dated 25 September against the call's 24 September and appended first, so they stand ahead
    // of the call both in list order and newest first.
    for (const QString& path : m_others)
        items.append(test::item(path, QFileInfo(path).baseName(), test::local(2026, 9, 25, 10, 0)));
    items.append(test::item(call(), QStringLiteral("Call"), test::local(2026, 9, 24, 10, 0)));
    listing->setItems(items);
    const HangGuard guard("the library's durations");
    ASSERT_TRUE(test::refreshAndWait(library));
    // Empty both for a url the library doesn't list and for an item without a duration, so the
    // wait below covers either case.
    const auto durationOf = [&](const QString& url) {
        for (const RecordingLibrary::Item& item : library.items()) {
            if (item.url == url)
                return item.duration;
        }
        return std::optional<double>();
    };
    ASSERT_TRUE(test::waitUntil([&] { return durationOf(call()).has_value(); }, 60000));
    // The tone's 48000 frames last one second at 48 kHz; the tolerance of 0.01 s is 480 frames.
    EXPECT_NEAR(durationOf(call()).value_or(0), 1.0, 0.01);
    // Checked only after the call has its duration: earlier, an empty value could just mean that
    // nothing had been read yet.
    for (const QString& path : m_others)
        EXPECT_EQ(durationOf(path), std::nullopt) << path.toStdString();
}

TEST_F(RecordingsFolderNonFiles, ASearchReadsAroundTranscriptsThatAreNoFiles)
{
    ASSERT_EQ(m_others.size(), 3);
    ASSERT_EQ(m_otherTexts.size(), 3);
    NotificationCenter center;
    auto listing = std::make_shared<test::ScriptedListing>();
    RecordingLibrary library(m_folder.path(), 0.05, test::scriptedSeams(listing, center));
    QList<RecordingLibrary::Item> items;
    for (const QString& path : m_others)
        items.append(test::item(path, QFileInfo(path).baseName(), test::local(2026, 9, 25, 10, 0),
                                test::local(2026, 9, 25, 11, 0)));
    items.append(test::item(call(), QStringLiteral("Call"), test::local(2026, 9, 24, 10, 0),
                            test::local(2026, 9, 24, 11, 0)));
    listing->setItems(items);
    ASSERT_TRUE(test::refreshAndWait(library));

    const HangGuard guard("searching the transcripts");
    RecordingSearch search(library, 1);
    search.setText(QStringLiteral("hello"));
    // matches() is empty until there is a result, so the wait has to end well before it is
    // dereferenced below. The transcript says "Hello", so this also needs the search to ignore
    // case.
    ASSERT_TRUE(test::waitUntil([&] { return search.searchCount() > 0 && search.matches(); }, 60000));
    EXPECT_EQ(*search.matches(), QSet<QString>{call()});
}

TEST_F(RecordingsFolderNonFiles, ChosenForImportEachFailsClearlyTheQueueEmptiesAndNothingIsLeft)
{
    ASSERT_EQ(m_others.size(), 3);
    QStringList failures;
    bool imported = false;
    // Both callbacks hold references to the locals above, which therefore have to be declared
    // before the importer and outlive it.
    AudioImporter importer([this] { return m_folder.path(); },
                           {[&](const QString&, const QString&, bool) { imported = true; },
                            [&](const QString& source, const AppError& error) {
                                failures.append(source + QStringLiteral(": ") + error.localizedDescription());
                            }});
    const HangGuard guard("importing");
    importer.importFiles(m_others);
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }, 60000));
    // Comparing whole lists checks three things at once: one failure for each file, in the order
    // chosen, with nothing else reported.
    QStringList expected;
    for (const QString& path : m_others)
        expected.append(path + QStringLiteral(": ") + notRegular(path));
    EXPECT_EQ(failures, expected);
    EXPECT_FALSE(imported);
    EXPECT_EQ(entries(), m_before) << "a failed import leaves no file behind";

    // A cancel while they wait clears the queue at once.
    importer.importFiles(m_others + m_others);
    // Six entries were queued, each path twice, so there is more waiting than the one import in
    // progress.
    importer.cancel();
    EXPECT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }, 60000));
    EXPECT_FALSE(imported);
    EXPECT_EQ(entries(), m_before);
}

TEST_F(RecordingsFolderNonFiles, DroppedTheyAreNotTakenForAudio)
{
    ASSERT_EQ(m_others.size(), 3);
    QList<QUrl> dropped;
    // The .m4a entries carry an audio file's extension, so a filter that went by name alone would
    // let them through. The real recording comes last and must still be found.
    for (const QString& path : m_others + m_otherTexts)
        dropped.append(QUrl::fromLocalFile(path));
    dropped.append(QUrl::fromLocalFile(call()));
    const HangGuard guard("judging the dropped files");
    EXPECT_EQ(DroppedAudioFiles::transcribable(dropped), QStringList{call()});
}

TEST_F(RecordingsFolderNonFiles, ATranscriptionOfOneEndsAtOnceSayingWhy)
{
    ASSERT_EQ(m_others.size(), 3);
    SpeechLimits limits;
    limits.longestAnnotatedSlice = 1800;
    limits.longestPlainSlice = 1800;
    limits.automaticSlice = 600;
    limits.audioFormat = SliceFormat::flacMono16k;
    // No slice has a scripted answer, because the audio must be refused before the engine is
    // asked; the check on calls() below confirms it.
    ScriptedSpeechEngine engine(limits, QMap<int, SliceTranscription>{});
    QStringList logged;
    std::mutex mutex;
    const QTemporaryDir temporary;
    const TranscriptionService service(
        temporary.path(),
        [&](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
            // The service runs on a worker thread while the list belongs to the test, so both the
            // appending and the final reading take the lock.
            std::lock_guard lock(mutex);
            logged.append(message);
        },
        [](const ModelChoice&, std::exception_ptr, const QString&, const QDateTime&) {});
    TranscriptionOptions options;
    options.model = {Route::openRouter, QStringLiteral("x-ai/grok-stt")};
    options.modelName = QStringLiteral("Grok STT 1.0");
    for (const QString& path : m_others) {
        const HangGuard guard("transcribing " + path.toStdString());
        std::atomic<bool> done = false;
        QString failure;
        // transcribe() holds its caller until it ends, so it gets its own thread and the test's
        // thread stays free to time it.
        std::thread worker([&] {
            try {
                service.transcribe(path, options, engine, {});
                // A return without an exception also leaves a text, which fails the check below
                // and shows up in its output.
                failure = QStringLiteral("transcribed");
            } catch (const std::exception& error) {
                failure = AppError::description(error);
            }
            done = true;
        });
        // An EXPECT, not an ASSERT: leaving the test here would destroy a thread that hasn't been
        // joined, which ends the whole program.
        EXPECT_TRUE(test::waitUntil([&] { return done.load(); }, 60000));
        // After the join, the worker can no longer touch the failure text or the flag, both of
        // which are locals of this loop.
        worker.join();
        EXPECT_TRUE(failure.contains(notRegular(path))) << failure.toStdString();
    }
    EXPECT_TRUE(engine.calls().isEmpty());
    std::lock_guard lock(mutex);
    // One log line for each of the three files, so a refusal is neither swallowed nor logged
    // twice.
    EXPECT_EQ(logged.filter(QStringLiteral("isn't a regular file")).size(), 3) << logged.join('\n').toStdString();
    EXPECT_EQ(entries(), m_before);
}

} // namespace
} // namespace pm
