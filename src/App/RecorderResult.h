#pragma once
// The recording in the recorder once it ends or while it runs: the automatic hiding, the kept
// tracks, the names, the discards and the hand-over to a call that waited for the save. Owns
// the pending automatic hiding and the saved recording's renames and moves to the Trash, done
// in the background (going away, it waits for them). Main thread.

#include "App/AppModel.h"
#include "App/RecordingRoadServices.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/TranslationContext.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace pm {

class RecordingRoad;

class RecorderResult : public QObject {
    Q_OBJECT

public:
    // The model, the services and the road must outlive the result.
    RecorderResult(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road);
    ~RecorderResult() override;

    // Hides the Mini Recorder after the delay unless the shown recording still needs it; a
    // hiding pending is called off first.
    void scheduleAutoHide(double seconds);
    // Calls off the pending automatic hiding, if any.
    void cancelAutoHide();
    bool needsAttention(const QString& recording) const;
    void showKeptTracks();
    std::optional<QString> titleToRename() const;
    std::optional<RecordingFiles::NameProblem> problemRenamingRecording(const QString& title) const;
    // Gets the failure's description, or none once the rename is done.
    using RenameDone = std::function<void(const std::optional<QString>& failure)>;
    // Renames the recording in progress at once, or the saved one's files in the background,
    // `done` called once they have moved. Throws NameProblem, or the file error of a saved
    // recording gone.
    void renameRecording(const QString& title, const RenameDone& done = {});
    bool canDiscard() const;
    // The recorder lets go of the recording at once; its files go to the Trash in the
    // background, and the outcome is logged once they have.
    void discardSession();
    void discardSaved(const QString& recording);
    // Starts the call that waited for a save.
    void recordAwaitingCall();
    // The shown result leaves the recorder for a new call.
    void clearResult(const DetectedMeeting& meeting);
    // The shown result leaves the recorder, which hides unless a call is in progress.
    void dismiss();
    // The saved recording shown is shown where it moved.
    void followMoves(const MovedPaths& places);

private:
    // The road's texts, in the app model's translation context.
    static constexpr TranslationContext translated{"AppModel"};
    void renameSaved(const QString& recording, const QString& title, const RenameDone& done);
    void renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& renaming);
    void discardFailed(const QString& path, const QString& description);
    void discarded(const QString& path, const QList<RecordingFiles::Move>& moves);
    bool isSaved() const;
    bool isRunning(const QString& recording) const;

    AppModel& m_model;
    const RecordingRoadServices& m_services;
    RecordingRoad& m_road;
    Countdowns::Cancel m_autoHide;
    QSet<QString> m_moving;  // saved recordings whose files are being renamed or put in the Trash
    BackgroundWork m_moves{QStringLiteral("recorder moves")};  // last: joined before the rest goes
};

} // namespace pm
