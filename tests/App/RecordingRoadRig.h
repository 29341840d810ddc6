#pragma once
// The recording road over the app model rig, the model's recorder (the panel's calls stay
// noted): a clock moved by hand, working folders and a recordings folder of
// the check's own, a session start and an export the check scripts (noting what they were
// given), the model rig's clock and notification centre, and noted file-manager calls.
// Main thread; the working folders are made, and the scripted export runs, on the road's workers.

#include "App/RecorderResult.h"
#include "App/RecordingRoad.h"
#include "App/RecordingSave.h"
#include "App/RecordingStart.h"
#include "AppModelRig.h"
#include "Core/NotificationCenter.h"
#include "Foundation/Clock.h"
#include "Foundation/MainQueue.h"
#include "Support/SpinUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <mutex>

namespace pm::test {

class RecordingRoadRig : public AppModelRig {
public:
    // What the scripted export was given.
    struct ExportCall {
        QList<RecordedTrack> tracks;
        QString workingDirectory;
        QString folder;
        QString baseName;
        bool keepSeparateTracks = false;
        std::optional<RecordingIdentity> identity;
        QList<CalendarEvent::Attendee> attendees;
    };

    // What the scripted session start was given.
    struct SessionStart {
        std::optional<AudioDevice> microphone;
        SystemAudioTap::Target systemAudio;
    };

    RecordingRoadRig()
    {
        RecordingRoad::Services services;
        services.hardware = &hardware;
        services.clock = &clock;
        services.sessionsDirectory = [this] { return sessionsDirectory; };
        services.requestMicrophone = [this] { return microphoneGranted; };
        services.microphoneAuthorized = [this] { return microphoneGranted; };
        services.makeWorkingFolder = [this](const QString& parent, const QDateTime& startDate) {
            const RecordingSession::WorkingFolder made = RecordingSession::makeWorkingFolder(parent, startDate);
            ++foldersMade;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++foldersMadeOnMainThread;
            if (afterWorkingFolder)
                afterWorkingFolder(made.path);
            return made;
        };
        services.startSession = [this](RecordingSession&, const std::optional<AudioDevice>& microphone,
                                       const SystemAudioTap::Target& systemAudio) {
            starts.append({microphone, systemAudio});
            if (startFailure)
                startFailure();
        };
        services.switchMicrophone = [this](RecordingSession& session, const AudioDevice& device) {
            switches.append(device.uid);
            if (switchFailure)
                switchFailure();
            session.switchMicrophone(device);
        };
        services.exportRecording = [this](const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                          const QString& folder, const QString& baseName, bool keep,
                                          const std::optional<RecordingIdentity>& identity,
                                          const QList<CalendarEvent::Attendee>& attendees) {
            {
                const std::lock_guard lock(m_exportMutex);
                exports.append({tracks, workingDirectory, folder, baseName, keep, identity, attendees});
            }
            return exportOutcome(folder, baseName);
        };
        services.countdowns = countdowns.start();
        services.notifications = &notifications;
        services.record = [this](const ActivityEntry& entry) { entries.append(entry); };
        services.showItems = [this](const QStringList& files) { calls.append("showItems " + files.join('|')); };
        services.openFolder = [this](const QString& folder) { calls.append("openFolder " + folder); };
        services.trash = [this](const QString& path) {
            if (MainQueue::isMainThread())
                ++trashedOnMainThread;
            return trash ? trash(path) : RecordingFiles::systemTrash(path);
        };
        services.renameFiles = [this](const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan) {
            if (MainQueue::isMainThread())
                ++renamedOnMainThread;
            RecordingFiles::rename(item, plan, RecordingFiles::TitleLines::transcript);
        };
        services.ownsSessions = [this] { return ownsSessions; };
        services.recordingRenamed = [this](const QList<RecordingFiles::Move>& moves, const QString& from,
                                           const RecordingLibrary::Item& item) {
            renamed.append({moves, from, item});
        };
        road = std::make_unique<RecordingRoad>(*model, states.recorder, services);
        clock.setNow(QDateTime(QDate(2025, 3, 4), QTime(10, 30)));
        model->settings().setOutputFolder(folder.filePath("Recordings"));
        model->settings().setRecordingNoticeAcknowledged(true);
        model->settings().setAutoTranscribe(false);
    }

    // The road while it stands; none once the check let it go.
    AppModel::Recorder* recorderInUse() override { return road.get(); }

    // Starts a recording and waits until the start has ended.
    void start(const std::optional<DetectedMeeting>& meeting = std::nullopt)
    {
        road->startRecording(meeting);
        spinUntil([this] { return model->state().kind != AppModel::RecorderState::Kind::starting; });
    }

    // Stops the recording and waits until the save has ended.
    void stop()
    {
        road->stopRecording();
        spinUntil([this] { return model->state().kind != AppModel::RecorderState::Kind::saving; });
    }

    // What the main window was told of each saved recording renamed.
    struct Renamed {
        QList<RecordingFiles::Move> moves;
        QString from;
        RecordingLibrary::Item item;
    };
    QList<Renamed> renamed;

    int recordingsChanges() const { return notifications.postCount("ParleyminderRecordingsDidChange"); }

    // The export writes "<baseName>.m4a" into the recordings folder, unless the check says otherwise.
    std::function<RecordingExporter::Output(const QString& folder, const QString& baseName)> exportOutcome =
        [](const QString& folder, const QString& baseName) {
            QDir().mkpath(folder);
            const QString mix = QDir(folder).filePath(baseName + ".m4a");
            QFile file(mix);
            file.open(QIODevice::WriteOnly);
            file.write("mix");
            return RecordingExporter::Output{mix, {}, std::nullopt, {}};
        };

    QTemporaryDir folder;
    QString sessionsDirectory = folder.filePath("Sessions");
    bool microphoneGranted = true;
    bool ownsSessions = true;   // no other copy records into the sessions folder
    std::function<void()> startFailure;
    std::atomic<int> foldersMade = 0;
    std::atomic<int> foldersMadeOnMainThread = 0;
    // Runs where the working folder was made, with its path; set before the start.
    std::function<void(const QString& folder)> afterWorkingFolder;
    RecordingFiles::TrashFunction trash;   // empty: the Trash under the check's data folder
    std::atomic<int> trashedOnMainThread = 0;
    std::atomic<int> renamedOnMainThread = 0;
    QList<SessionStart> starts;
    std::function<void()> switchFailure;
    QStringList switches;   // the uids of the devices switched to, in order
    QList<ExportCall> exports;
    std::unique_ptr<RecordingRoad> road;

private:
    std::mutex m_exportMutex;
};

// The warnings' sentences, in order.
inline QStringList warningTexts(const QList<AppWarning>& warnings)
{
    QStringList all;
    for (const AppWarning& warning : warnings)
        all.append(warning.message);
    return all;
}

} // namespace pm::test
