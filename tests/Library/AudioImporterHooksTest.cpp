/*
 * Checks what follows an import, a failure or a drop: which log entries are written, what is
 * opened, transcribed or shown as a problem. The fixture hands the hooks effects that just record
 * their arguments, and the tests call the hooks directly, then compare the records. A dropped
 * source is remembered by the hooks until it is imported, which changes whether the recording is
 * opened.
 */
#include "EventLoopWaiting.h"

#include "Library/AudioImporter.h"
#include "Library/AudioImporterHooks.h"
#include "Recording/AudioImportFailure.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// One recorded log entry. The defaulted comparison lets a test compare whole lists, so a missing,
// extra or reordered entry fails, as do wrong details.
struct Logged {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const Logged&) const = default;
};

// Each test gets new hooks and empty records, since googletest builds a fixture object per test.
class AudioImporterHooksTest : public testing::Test {
protected:
    AudioImporterHooks::Effects effects()
    {
        AudioImporterHooks::Effects effects;
        effects.markImported = [this] { markedImported = true; };
        // The library is null in these tests, so the hooks have to do their work without one.
        effects.library = [] { return nullptr; };
        // Reads the field at each call, so a test can change the selected pane after the hooks are
        // built.
        effects.recorderSelected = [this] { return recorderSelected; };
        effects.open = [this](const QString& recording) { opened.append(recording); };
        effects.transcribe = [this](const QString& recording) { transcribing.append(recording); };
        effects.showProblem = [this](const QString& title, const QString& message) { problems.append({title, message}); };
        effects.logRecording = [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            recordingLog.append({level, message, details});
        };
        effects.logTranscription = [this](ActivityEntry::Level level, const QString& message,
                                          const std::optional<QString>& details) { transcriptionLog.append({level, message, details}); };
        return effects;
    }

    bool markedImported = false;
    bool recorderSelected = false;
    QStringList opened;
    QStringList transcribing;
    QList<std::pair<QString, QString>> problems;
    QList<Logged> recordingLog;
    QList<Logged> transcriptionLog;
    // Declared last: the effects write to the fields above, which are therefore built before the
    // hooks and destroyed after them.
    AudioImporterHooks hooks{effects()};
};

const QString kSource = QStringLiteral("/in/Interview.wav");
const QString kRecording = QStringLiteral("/rec/2026-09-26 14.03 Interview.m4a");

TEST_F(AudioImporterHooksTest, AnImportIsLoggedShownAndTranscribed)
{
    hooks.imported(kSource, kRecording, true);
    EXPECT_TRUE(markedImported);
    EXPECT_EQ(opened, QStringList{kRecording});
    EXPECT_EQ(transcribing, QStringList{kRecording});
    // The entry names the source with its extension and the recording without. Only the last
    // suffix goes, so the dot in "14.03" stays. The full source path is kept in the details.
    EXPECT_EQ(recordingLog, (QList<Logged>{{ActivityEntry::Level::success,
                                            QStringLiteral("Imported \u201CInterview.wav\u201D as \u201C2026-09-26 14.03 Interview\u201D"),
                                            kSource}}));
    // False marks a file that is not the first of its batch. It must not take the place of the
    // recording already opened.
    hooks.imported(kSource, kRecording, false);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(AudioImporterHooksTest, ADroppedFileIsShownOnlyWhileTheRecorderPaneIs)
{
    // This importer's conversion just throws a cancellation, so no real outcome gets in the way
    // and the test reports the import itself.
    AudioImporter importer([] { return QStringLiteral("/nowhere"); },
                           [](const QString&, const QString&, const AudioImport::Progress&) -> QString { throw CancellationError(); });
    hooks.droppedTranscribe({kSource}, importer);
    EXPECT_TRUE(hooks.droppedSources().contains(kSource));
    // With another pane selected the recording is transcribed but not opened, although it is the
    // first of its batch. Importing it also ends its time as a remembered drop.
    hooks.imported(kSource, kRecording, true);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(hooks.droppedSources().contains(kSource));
    EXPECT_EQ(transcribing, QStringList{kRecording});

    // The source was forgotten above, so it has to be dropped again to check the other case.
    recorderSelected = true;
    hooks.droppedTranscribe({kSource}, importer);
    hooks.imported(kSource, kRecording, true);
    EXPECT_EQ(opened, QStringList{kRecording});
    // Lets the importer become idle before it goes out of scope.
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }));
}

TEST_F(AudioImporterHooksTest, AFailureIsLoggedAndShown)
{
    // The failure's own message serves both as the log details and as the text of the problem
    // shown. The two titles differ in the capital of "Import".
    const auto failure = AudioImport::Failure::noSound(QStringLiteral("Silent.mp4"));
    hooks.importFailed(QStringLiteral("/in/Silent.mp4"), failure);
    const QString message = QStringLiteral("\u201CSilent.mp4\u201D has no sound to transcribe.");
    EXPECT_EQ(recordingLog, (QList<Logged>{{ActivityEntry::Level::error, QStringLiteral("Couldn't import \u201CSilent.mp4\u201D"), message}}));
    EXPECT_EQ(problems, (QList<std::pair<QString, QString>>{{QStringLiteral("Couldn't Import \u201CSilent.mp4\u201D"), message}}));
}

TEST_F(AudioImporterHooksTest, DropsAndForgottenDropsAreLoggedWithTheirDescription)
{
    // Several files are counted and a single one is named. The drop lists its paths in the
    // details, one per line, while the cancelled entry has none.
    hooks.filesDropped({QStringLiteral("/in/a.wav"), QStringLiteral("/in/b.wav")});
    hooks.droppedCancelled({QStringLiteral("/in/a.wav")});
    EXPECT_EQ(transcriptionLog,
              (QList<Logged>{{ActivityEntry::Level::info,
                              QStringLiteral("Transcription of 2 dropped files starts in 60 s (it can be cancelled until then)"),
                              QStringLiteral("/in/a.wav\n/in/b.wav")},
                             {ActivityEntry::Level::info,
                              QStringLiteral("Transcription of \u201Ca.wav\u201D cancelled: nothing was added to the recordings"),
                              std::nullopt}}));
}

TEST(AudioImporterHooksFilterTest, TheOpenPanelOffersTheImportableTypes)
{
    const QString filter = AudioImporterHooks::nameFilter();
    for (const char* pattern : {"*.wav", "*.mp3", "*.m4a", "*.mp4"})
        EXPECT_TRUE(filter.contains(QString::fromLatin1(pattern))) << pattern;
    EXPECT_FALSE(filter.contains(QStringLiteral("*.txt")));
}

} // namespace
