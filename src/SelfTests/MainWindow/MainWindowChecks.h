#pragma once
// The "--main-window" self-check suite: groups that hold the recording library, recording
// names, the folder watcher, transcripts, small shell rules, navigation, search, the menus,
// renames, the Trash, edited copies, imports, dropped files, the folders' new name,
// transcription states and the player to exact outcomes, on real files it writes itself and
// on the window's objects without a window; and the toolkit the groups count, wait and write
// through. Owns its private temporary folder, removed at the end of every run, and its run of
// checks. Main thread only: waits turn the main loop so that the work the code under test
// posts back still runs.

#include "MainWindow/State/RecordingActions.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace pm {

class RecordingDetailModel;
class RecordingLibrary;
class UndoManager;

class MainWindowChecks : public SelfTest::Checks {
public:
    // One group in the run's order; a group that throws ends the run's sequence.
    using Group = std::function<void(MainWindowChecks& checks)>;

    // The base name of the sample recording and the first line of the sample transcript.
    static const QString& meet();
    // The sample transcript: two header lines, an empty line, three segments.
    static const QString& transcript();

    // The suite's entry: 0 when no check failed, else 1.
    static int runMainWindowChecks(const QStringList& arguments);

    // The groups in their fixed order, the synthetic recordings written as the second step.
    static QList<Group> groups();

    // Long enough for what the window's objects queue for the next turn of the loop, such as
    // the menu bridge's recomputation.
    static constexpr double kSettle = 0.05;

    // Nothing is made on disk until run() makes the folder.
    MainWindowChecks();
    MainWindowChecks& operator=(const MainWindowChecks&) = delete;

    // Makes the folder, runs the groups until one throws, prints the summary and removes the
    // folder; 0 when no check failed, else 1.
    int run(const QList<Group>& groups = MainWindowChecks::groups());

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // "Parleyminder-main-window-<UUID>" in the temporary folder; private to the user.
    const QString& root() const { return m_root.path(); }
    // The synthetic recordings folder once written; empty before.
    const QString& recordings() const { return m_recordings; }

    // A failure line of its own, counted like a failed check.
    void fail(const QString& label);

    // Lets the main loop turn for the time, in steps of at most 0.01 s.
    static void wait(double seconds);
    // Turns the main loop in 0.01 s steps until the condition holds or the time passes; whether
    // it held.
    static bool waitUntil(double seconds, const std::function<bool()>& condition);
    // Lists the library again and waits up to 10 s for the listing (durations and tagging
    // included) to end; a listing that doesn't is one failure.
    void refresh(RecordingLibrary& library);
    // Loads the transcript into the model and waits up to 10 s for the load to end; a load
    // that doesn't is one failure.
    void load(RecordingDetailModel& model, const QString& url);

    // AAC audio of a 440 Hz tone at 48 kHz (64 kb/s mono, 128 kb/s otherwise), written as the
    // file name in the folder; the file's path. Throws the writer's error.
    static QString writeAudio(const QString& name, double seconds, int channels, const QString& folder);
    // A 48 kHz mono WAV file of 32-bit float samples of that tone at the path; the path. Throws
    // the writer's error.
    static QString writeWave(const QString& path, double seconds);
    // The local date and time of those numbers; the distant past when they form none.
    static QDateTime localDate(int year, int month, int day, int hour, int minute);
    // The date in local time as ISO 8601 text, or "nil".
    static QString dateText(const std::optional<QDateTime>& date);
    // The text as UTF-8, written whole in one step; the file's path. Throws FileError.
    static QString writeText(const QString& name, const QString& text, const QString& folder);
    // Effects of the recording actions that nobody observes.
    static RecordingActions::Effects quietEffects() { return {}; }
    // The library's recordings in its order, as the sidebar hands them to the actions.
    static RecordingActions::VisibleRecordings listedRecordings(const RecordingLibrary& library);
    // The action as one step of the undo history; a step that throws is closed first.
    static void undoStep(UndoManager& undo, const std::function<void()>& action);
    // Turns the main loop until the files the actions move in the background have moved (10 s at most).
    static void settle(const RecordingActions& actions);
    // The files' names, joined by ", ", for a check's detail.
    static QString fileNames(const QStringList& paths);
    // The file's text before its first line feed; none when it can't be read as UTF-8.
    static std::optional<QString> firstLine(const QString& path);

    // Writes the synthetic recordings folder; throws the first failing write's error.
    QString makeRecordings();

protected:
    // A group's checks share the suite's run, folder and recordings.
    MainWindowChecks(const MainWindowChecks& suite) = default;

private:
    SelfTest::TemporaryRoot m_root;
    QString m_recordings;
};

} // namespace pm
