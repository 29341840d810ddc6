// The recording's start, its level meters, its stop and its save.

#include "App/RecordingRoad.h"

#include "Activity/ActivityLog.h"
#include "App/FileManager.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "Core/AppInfo.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Core/RecordingBaseName.h"
#include "Foundation/Clock.h"
#include "Foundation/DurationText.h"
#include "Platform/SingleInstance.h"
#include "Transcription/TranscriptionService.h"

#include <QDir>
#include <QFileInfo>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Kind = AppModel::RecorderState::Kind;

constexpr int kLevelInterval = 100;  // milliseconds

} // namespace

struct RecordingRoad::Start {
    QString folder;
    std::optional<DetectedMeeting> meeting;
};

// What the start's worker made ready: the microphone's answer and the working folder, or the
// description of the error that kept it from being made.
struct RecordingRoad::Prepared {
    bool microphoneGranted = false;
    std::optional<RecordingSession::WorkingFolder> folder;
    QString error;
};

RecordingRoad::Services RecordingRoad::Services::standard()
{
    Services services;
    services.sessionsDirectory = AppInfo::sessionsDirectory;
    // Found on the main thread and taken along: the worker that asks never waits for the main thread.
    AudioGraph& graph = AudioHardware::shared().graph();
    services.requestMicrophone = [&graph] { return Permissions::requestMicrophone(graph); };
    services.microphoneAuthorized = [] { return Permissions::microphone() == Permissions::Status::authorized; };
    services.record = [](const ActivityEntry& entry) { ActivityLog::shared().record(entry); };
    services.showItems = FileManager::showItems;
    services.openFolder = FileManager::openFolder;
    services.ownsSessions = [] { return SingleInstance::shared().isHeld(); };
    return services;
}

RecordingRoad::RecordingRoad(AppModel& model, Services services, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_hardware(m_services.hardware ? *m_services.hardware : AudioHardware::shared())
    , m_clock(m_services.clock ? *m_services.clock : Clock::system())
{
    if (!m_services.startSession)
        m_services.startSession = [](RecordingSession& session, const std::optional<AudioDevice>& microphone,
                                     const SystemAudioTap::Target& systemAudio) {
            session.start(microphone, systemAudio);
        };
    if (!m_services.makeWorkingFolder)
        m_services.makeWorkingFolder = RecordingSession::makeWorkingFolder;
    if (!m_services.switchMicrophone)
        m_services.switchMicrophone = [](RecordingSession& session, const AudioDevice& device) {
            session.switchMicrophone(device);
        };
    if (!m_services.exportRecording)
        m_services.exportRecording = [](const QList<RecordedTrack>& tracks, const QString& workingDirectory,
                                        const QString& folder, const QString& baseName, bool keepSeparateTracks,
                                        const std::optional<RecordingIdentity>& identity,
                                        const QList<CalendarEvent::Attendee>& attendees) {
            return RecordingExporter::exportRecording(tracks, workingDirectory, folder, baseName,
                                                      keepSeparateTracks, identity, attendees);
        };
    if (!m_services.countdowns)
        m_services.countdowns = Countdowns::timers(this);
    if (!m_services.trash)
        m_services.trash = RecordingFiles::systemTrash;
}

RecordingRoad::~RecordingRoad()
{
    // The model goes on without a road: its operations would reach a road that is gone.
    if (m_attached)
        m_model.setRecorder({});
}

void RecordingRoad::attachToModel()
{
    AppModel::Recorder recorder;
    recorder.startRecording = [this](const std::optional<DetectedMeeting>& meeting) { startRecording(meeting); };
    recorder.stopRecording = [this] { stopRecording(); };
    recorder.followMicrophoneChoice = [this](bool retryingFailed) { followMicrophoneChoice(retryingFailed); };
    recorder.retitleSession = [this](const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                                     const QUuid& meetingID) { retitleSession(title, attendees, meetingID); };
    recorder.clearResult = [this](const DetectedMeeting& meeting) { clearResult(meeting); };
    recorder.scheduleAutoHide = [this](double seconds) { scheduleAutoHide(seconds); };
    recorder.saveInterruptedRecordings = [this] { saveInterruptedRecordings(); };
    m_model.setRecorder(std::move(recorder));
    m_attached = true;
}

void RecordingRoad::startRecording(const std::optional<DetectedMeeting>& meeting)
{
    const Kind kind = m_model.state().kind;
    if (kind == Kind::recording || kind == Kind::starting || kind == Kind::saving)
        return;
    m_model.setState(AppModel::RecorderState::starting());
    m_model.setWarnings({});
    m_model.setStopWhenStarted(false);
    m_model.setRecordWhenSaved(false);
    m_model.cancelAutoHide();
    m_model.showPanel();
    const Start start{m_model.settings().outputFolder(), meeting};
    // The recordings folder is made on the way; a failure shows later, as a failed save. The
    // working folder too, as the main thread never writes; the session starts once it is there.
    m_work.start<Prepared>(
        [request = m_services.requestMicrophone, make = m_services.makeWorkingFolder, folder = start.folder,
         sessions = m_services.sessionsDirectory(), &clock = m_clock](const std::stop_token&) {
            Prepared prepared;
            prepared.microphoneGranted = request && request();
            Permissions::requestSystemAudioIfNeeded();
            QDir().mkpath(folder);
            try {
                prepared.folder = make(sessions, clock.now());
            } catch (const std::exception& error) {
                prepared.error = AppError::description(error);
            }
            return prepared;
        },
        std::function<void(Prepared)>([this, start](const Prepared& prepared) { continueStart(start, prepared); }));
}

void RecordingRoad::continueStart(const Start& start, const Prepared& prepared)
{
    if (!prepared.folder)
        return failStart({}, prepared.error);
    const bool microphoneGranted = prepared.microphoneGranted;
    std::optional<DetectedMeeting> meeting = start.meeting;
    // The call as it is now: it may have gained a calendar title during the wait.
    if (meeting && m_model.currentMeeting() && m_model.currentMeeting()->id == meeting->id)
        meeting = m_model.currentMeeting();
    const QString label = meeting ? meeting->label() : translated(QT_TRANSLATE_NOOP("AppModel", "Recording"));
    auto session = std::make_unique<RecordingSession>(
        *prepared.folder, label, meeting ? std::optional(meeting->id) : std::nullopt, m_hardware);
    session->setAttendees(meeting ? meeting->attendees : QList<CalendarEvent::Attendee>{});
    QList<AppWarning> warnings;
    const SystemAudioTap::Target target = m_model.systemAudioTarget(meeting, warnings);
    const std::optional<AudioDevice> microphone =
        microphoneGranted ? m_model.resolveMicrophone(meeting, std::nullopt) : std::nullopt;
    try {
        m_services.startSession(*session, microphone, target);
    } catch (const std::exception& error) {
        return failStart(warnings, AppError::description(error));
    }
    m_session = std::move(session);
    m_unrecordableMicrophoneID =
        microphone && !m_session->microphone() ? std::optional(microphone->id) : std::nullopt;
    // What the start said is shown below; what the session says later is shown as it comes.
    m_sessionWarnings = m_session->warnings();
    connect(m_session.get(), &RecordingSession::warningsChanged, this, &RecordingRoad::followSessionWarnings);
    m_model.setRecordingTitle(m_session->label());
    m_model.setTitleChosen(false);
    for (const QString& text : m_session->warnings())
        warnings.append(AppWarning::make(text));
    // Linux keeps no system-audio permission, so no warning says it is off.
    if (!microphoneGranted)
        warnings.append(AppWarning::make(translated(QT_TRANSLATE_NOOP("AppModel", "Microphone access is off, so your voice isn't recorded.")),
                                         AppWarning::Action::privacySettings(Permissions::Pane::microphone)));
    log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 started")).arg(m_session->label()), startDetails());
    for (const AppWarning& warning : warnings)
        log(Level::warning, warning.message);
    m_model.setWarnings(warnings);
    const std::optional<AudioDevice> recorded = m_session->microphone();
    m_model.setMicrophoneName(recorded ? std::optional(recorded->name) : std::nullopt);
    m_model.setState(AppModel::RecorderState::recording(m_session->startDate()));
    startLevelTimer();
    recoverIfAsked();
    if (m_model.stopWhenStarted())
        stopRecording();
}

QString RecordingRoad::startDetails() const
{
    QStringList lines;
    if (const std::optional<AudioDevice> microphone = m_session->microphone())
        lines.append(translated(QT_TRANSLATE_NOOP("AppModel", "Microphone: %1")).arg(microphone->name));
    lines.append(translated(QT_TRANSLATE_NOOP("AppModel", "System audio: %1")).arg(title(m_model.settings().systemAudioSource())));
    return lines.join(QLatin1Char('\n'));
}

void RecordingRoad::failStart(const QList<AppWarning>& warnings, const QString& error)
{
    m_model.setWarnings(warnings);
    m_model.setState(AppModel::RecorderState::failed(error));
    log(Level::error, translated(QT_TRANSLATE_NOOP("AppModel", "Recording couldn't start")), error);
    recoverIfAsked();
    recordAwaitingCall();
}

void RecordingRoad::recoverIfAsked()
{
    if (std::exchange(m_recoverAfterStart, false))
        saveInterruptedRecordings();
}

void RecordingRoad::startLevelTimer()
{
    m_levelTimer = std::make_unique<QTimer>();
    m_levelTimer->setInterval(kLevelInterval);
    connect(m_levelTimer.get(), &QTimer::timeout, this, [this] {
        if (!m_session)
            return;
        const RecordingSession::Levels levels = m_session->takeLevels();
        m_model.levels().update(levels.microphone, levels.system);
    });
    m_levelTimer->start();
}

std::unique_ptr<RecordingSession> RecordingRoad::endSession()
{
    if (!m_session)
        return nullptr;
    std::unique_ptr<RecordingSession> session = std::move(m_session);
    m_microphoneSwitchWarning.reset();
    m_unrecordableMicrophoneID.reset();
    m_levelTimer.reset();
    m_model.levels().reset();
    m_model.setRecordingTitle(std::nullopt);
    return session;
}

QString RecordingRoad::elapsedSinceStart(const RecordingSession& session) const
{
    return DurationText::hoursMinutesSeconds(session.startDate().secsTo(m_clock.now()));
}

void RecordingRoad::stopRecording()
{
    std::unique_ptr<RecordingSession> session = endSession();
    if (!session)
        return;
    m_model.setState(AppModel::RecorderState::saving());
    const QList<RecordedTrack> tracks = session->stop();
    log(Level::info,
        translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 stopped after %2, saving")).arg(session->label(), elapsedSinceStart(*session)));
    const QString workingDirectory = session->directory();
    auto job = [exportRecording = m_services.exportRecording, tracks, workingDirectory,
                folder = m_model.settings().outputFolder(),
                baseName = RecordingBaseName::make(session->startDate(), session->label()),
                keep = m_model.settings().keepSeparateTracks(),
                identity = RecordingIdentity{session->id(), RecordingIdentity::Role::recording()},
                attendees = session->attendees()](const std::stop_token&) {
        SaveResult result;
        try {
            result.output = exportRecording(tracks, workingDirectory, folder, baseName, keep, identity, attendees);
        } catch (const std::exception& error) {
            result.error = AppError::description(error);
        }
        return result;
    };
    m_work.start<SaveResult>(job, std::function<void(SaveResult)>([this, tracks, workingDirectory](SaveResult result) {
        finishSaving(result, tracks, workingDirectory);
    }));
}

void RecordingRoad::finishSaving(const SaveResult& result, const QList<RecordedTrack>& tracks,
                                 const QString& workingDirectory)
{
    if (result.output)
        finishSave(*result.output, tracks);
    else
        finishFailedSave(result.error, workingDirectory);
    recordAwaitingCall();
    m_model.answerTermination();
}

void RecordingRoad::finishFailedSave(const QString& error, const QString& workingDirectory)
{
    m_model.setState(AppModel::RecorderState::failed(error));
    m_model.setKeptTracks(workingDirectory);
    log(Level::error, translated(QT_TRANSLATE_NOOP("AppModel", "Recording couldn't be saved")),
        error + QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("AppModel", "Raw tracks: %1")).arg(workingDirectory));
    m_model.showPanel();
}

void RecordingRoad::finishSave(const RecordingExporter::Output& output, const QList<RecordedTrack>& tracks)
{
    m_model.setState(AppModel::RecorderState::saved(output.mixURL));
    QList<AppWarning> warnings;
    double duration = 0;
    for (const RecordedTrack& track : tracks) {
        if (track.summary.sampleRate > 0)
            duration = std::max(duration, double(track.summary.frameCount) / track.summary.sampleRate);
        if (track.summary.frameCount <= 0 || track.summary.peak != 0)
            continue;
        if (track.kind == RecordedTrack::Kind::microphone)
            warnings.append(AppWarning::make(
                translated(QT_TRANSLATE_NOOP("AppModel", "Your microphone track is completely silent. Check the microphone permission and the "
                           "selected microphone.")),
                AppWarning::Action::privacySettings(Permissions::Pane::microphone)));
        else
            warnings.append(AppWarning::make(
                translated(QT_TRANSLATE_NOOP("AppModel", "The system audio track is completely silent. If others were speaking, check that the "
                           "call plays through this computer.")),
                AppWarning::Action::privacySettings(Permissions::Pane::systemAudio)));
    }
    // What the export lost on the way (a kept track) is told after the silent tracks.
    for (const QString& lost : output.warnings)
        warnings.append(AppWarning::make(lost));
    m_model.setWarnings(warnings);
    QStringList details{output.mixURL};
    if (output.activity) {
        double spoken = 0;
        for (const MicrophoneActivity::Interval& interval : output.activity->intervals())
            spoken += interval.end - interval.start;
        details.append(output.activity->intervals().isEmpty()
                           ? translated(QT_TRANSLATE_NOOP("AppModel", "Your microphone was never heard speaking"))
                           : translated(QT_TRANSLATE_NOOP("AppModel", "You spoke %1 of %2"))
                                 .arg(TranscriptionService::format(spoken), TranscriptionService::format(duration)));
    }
    log(Level::success, translated(QT_TRANSLATE_NOOP("AppModel", "Recording saved: %1")).arg(QFileInfo(output.mixURL).fileName()),
        details.join(QLatin1Char('\n')));
    for (const AppWarning& warning : warnings)
        log(Level::warning, warning.message);
    postRecordingsDidChange();
    m_model.showPanel();
    const AppSettings& settings = m_model.settings();
    const bool callWaits = m_model.recordWhenSaved() && settings.autoRecord() && !m_model.terminateAfterSaving() &&
                           m_model.currentMeeting();
    if (callWaits)
        return;
    if (settings.autoTranscribe())
        m_model.scheduleTranscription(output.mixURL);
    else
        scheduleAutoHide(15);
}

void RecordingRoad::postRecordingsDidChange()
{
    NotificationCenter& center =
        m_services.notifications ? *m_services.notifications : NotificationCenter::defaultCenter();
    center.post(QLatin1String(Notifications::recordingsDidChange));
}

void RecordingRoad::log(ActivityEntry::Level level, const QString& message,
                        const std::optional<QString>& details) const
{
    if (m_services.record)
        m_services.record(ActivityEntry::make(level, ActivityEntry::Category::recording, message, details));
}

} // namespace pm
