/*
 * Takes a recording from the request to a running session, holds the session while it runs and
 * gives it up at the end. startRecording publishes the starting state and sends the slow work, the
 * permission requests and the folders, to a worker. Back on the main thread, continueStart builds
 * and starts the session and publishes its title, warnings and state, or failStart publishes the
 * error. m_session is set only after the session has started, so the other methods take a null one
 * to mean that nothing is being recorded. m_titleChosen decides whether a call's name may still
 * replace the title.
 */
#include "App/RecordingStart.h"

#include "App/InterruptedRecordings.h"
#include "App/MicrophoneFollowing.h"
#include "App/RecordingRoad.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/Permissions.h"
#include "Foundation/Clock.h"

#include <QDir>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Kind = AppModel::RecorderState::Kind;

constexpr int kLevelInterval = 100;  // milliseconds

} // namespace

// Carried over the wait for the worker. The folder is read from the settings before the worker
// runs, so the worker itself never touches the model.
struct RecordingStart::Start {
    QString folder;
    std::optional<DetectedMeeting> meeting;
};

// What the start's worker made ready: the microphone's answer and the working folder, or the
// description of the error that kept it from being made.
struct RecordingStart::Prepared {
    // Stays false also when the services give no request function.
    bool microphoneGranted = false;
    // Empty when making the folder threw; `error` then holds the text to show.
    std::optional<RecordingSession::WorkingFolder> folder;
    QString error;
};

RecordingStart::RecordingStart(AppModel& model, const RecordingRoadServices& services, RecordingRoad& road)
    : m_model(model)
    , m_services(services)
    , m_road(road)
{
}

RecordingStart::~RecordingStart() = default;

void RecordingStart::startRecording(const std::optional<DetectedMeeting>& meeting)
{
    const Kind kind = m_model.state().kind;
    if (kind == Kind::recording || kind == Kind::starting || kind == Kind::saving)
        return;
    // Set before the worker begins, so that a second call during the wait is turned away by the
    // check above.
    m_road.status().setState(AppModel::RecorderState::starting());
    m_road.status().setWarnings({});
    m_model.dropCallCarries();
    m_road.cancelAutoHide();
    m_model.showPanel();
    const Start start{m_model.settings().outputFolder(), meeting};
    // The recordings folder is made on the way; a failure shows later, as a failed save. The
    // working folder too, as the main thread never writes; the session starts once it is there.
    m_work.start<Prepared>(
        [request = m_services.requestMicrophone, make = m_services.makeWorkingFolder, folder = start.folder,
         sessions = m_services.sessionsDirectory(), &clock = m_services.clockInUse()](const std::stop_token&) {
            Prepared prepared;
            prepared.microphoneGranted = request && request();
            Permissions::requestSystemAudioIfNeeded();
            QDir().mkpath(folder);
            // The exception ends here and crosses to the main thread as text; continueStart
            // recognises the failure by the empty folder.
            try {
                prepared.folder = make(sessions, clock.now());
            } catch (const std::exception& error) {
                prepared.error = AppError::description(error);
            }
            return prepared;
        },
        std::function<void(Prepared)>([this, start](const Prepared& prepared) { continueStart(start, prepared); }));
}

// Second half of the start, run with the worker's result. Both ways out in failure go through
// failStart, so the starting state never outlasts this method.
void RecordingStart::continueStart(const Start& start, const Prepared& prepared)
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
        *prepared.folder, label, meeting ? std::optional(meeting->id) : std::nullopt, m_services.hardwareInUse());
    session->setAttendees(meeting ? meeting->attendees : QList<CalendarEvent::Attendee>{});
    QList<AppWarning> warnings;
    const SystemAudioTap::Target target = m_model.systemAudioTarget(meeting, warnings);
    // Without permission no microphone is looked up, and the session is started with the system
    // audio target alone.
    const std::optional<AudioDevice> microphone =
        microphoneGranted ? m_model.resolveMicrophone(meeting, std::nullopt) : std::nullopt;
    // The session is still a local here: if starting throws, it is destroyed on return and
    // m_session is left untouched. The warnings gathered so far are shown with the failure.
    try {
        m_services.startSession(*session, microphone, target);
    } catch (const std::exception& error) {
        return failStart(warnings, AppError::description(error));
    }
    // Kept before the calls below, as following the microphone and startDetails both read
    // m_session. If a microphone was resolved but the session reports none, the follower is given
    // the id of the one that was wanted.
    m_session = std::move(session);
    // What the start said is shown below; what the session says later is shown as it comes.
    m_road.microphone().follow(*m_session, microphone && !m_session->microphone() ? std::optional(microphone->id)
                                                                                  : std::nullopt);
    m_road.status().setRecordingTitle(m_session->label());
    // Each new session starts open to its call's names, whatever the user did with the previous
    // one.
    m_titleChosen = false;
    for (const QString& text : m_session->warnings())
        warnings.append(AppWarning::make(text));
    // Linux keeps no system-audio permission, so no warning says it is off.
    if (!microphoneGranted)
        warnings.append(AppWarning::make(translated(QT_TRANSLATE_NOOP("AppModel", "Microphone access is off, so your voice isn't recorded.")),
                                         AppWarning::Action::privacySettings(Permissions::Pane::microphone)));
    m_services.log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 started")).arg(m_session->label()),
                   startDetails());
    for (const AppWarning& warning : warnings)
        m_services.log(Level::warning, warning.message);
    m_road.status().setWarnings(warnings);
    // Asked of the session, not taken from `microphone`, since the session may run without the one
    // that was resolved.
    const std::optional<AudioDevice> recorded = m_session->microphone();
    m_road.status().setMicrophoneName(recorded ? std::optional(recorded->name) : std::nullopt);
    m_road.status().setState(AppModel::RecorderState::recording(m_session->startDate()));
    startLevelTimer();
    m_road.interrupted().startEnded();
    // A stop wanted during the start is carried out only here, when the session is held and the
    // state is recording.
    if (m_model.stopWhenStarted())
        m_road.stopRecording();
}

// Reads m_session unchecked, so it may be called only while a session is held. Gives two lines
// with a microphone, one without.
QString RecordingStart::startDetails() const
{
    QStringList lines;
    if (const std::optional<AudioDevice> microphone = m_session->microphone())
        lines.append(translated(QT_TRANSLATE_NOOP("AppModel", "Microphone: %1")).arg(microphone->name));
    lines.append(translated(QT_TRANSLATE_NOOP("AppModel", "System audio: %1")).arg(title(m_model.settings().systemAudioSource())));
    return lines.join(QLatin1Char('\n'));
}

void RecordingStart::failStart(const QList<AppWarning>& warnings, const QString& error)
{
    m_road.status().setWarnings(warnings);
    m_road.status().setState(AppModel::RecorderState::failed(error));
    m_services.log(Level::error, translated(QT_TRANSLATE_NOOP("AppModel", "Recording couldn't start")), error);
    m_road.interrupted().startEnded();
    // Comes last, when the state has already left starting; startRecording would return at once
    // before that.
    m_road.recordAwaitingCall();
}

void RecordingStart::startLevelTimer()
{
    // Replaces, and so destroys, any earlier timer.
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

// Hands ownership to the caller; with no session it gives null and changes nothing.
std::unique_ptr<RecordingSession> RecordingStart::endSession()
{
    if (!m_session)
        return nullptr;
    std::unique_ptr<RecordingSession> session = std::move(m_session);
    // The session is still alive in the local variable while the following of its microphone is
    // stopped.
    m_road.microphone().stopFollowing();
    m_levelTimer.reset();
    // Cleared after the timer is gone, so no later tick can fill the meters again.
    m_model.levels().reset();
    m_road.status().setRecordingTitle(std::nullopt);
    return session;
}

void RecordingStart::retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                                    const QUuid& meetingID)
{
    // A name found for another call, or for a recording made without one, is dropped here.
    if (!m_session || m_session->meetingID() != meetingID)
        return;
    // The attendees are taken over even when the user has chosen the title; only the label is
    // protected.
    m_session->setAttendees(attendees);
    if (m_titleChosen)
        return;
    m_session->setLabel(title);
    m_road.status().setRecordingTitle(title);
}

void RecordingStart::renameSession(const QString& title)
{
    // Confirming the present name isn't a choice: with the label "Standup", renaming to "Standup"
    // leaves m_titleChosen false, and a later name from the call still applies.
    if (!m_session || title == m_session->label())
        return;
    // Logged before the label changes, as the message needs the old name too.
    m_services.log(Level::info, translated(QT_TRANSLATE_NOOP("AppModel", "Recording %1 renamed %2")).arg(m_session->label(), title));
    m_session->setLabel(title);
    m_road.status().setRecordingTitle(title);
    m_titleChosen = true;
}

} // namespace pm
