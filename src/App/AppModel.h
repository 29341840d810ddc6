#pragma once
// The one application model: it publishes what its parts own, each value through its own
// change signal (the recorder's state from the recording road's RecorderStatus, the call from
// the call following's CallStatus, the transcription and answer states from the jobs' own),
// whether the Mini Recorder is shown from its window's PanelStatus; with the apps in a call,
// the audio processes and input devices and the notice awaited, which are its own; and it offers the operations the
// windows, menus and the recording road call. Its jobs are parts of their own, which it
// delegates to: the call following (CallFollowing), the recorder's texts (RecorderTexts), the
// microphone and system-audio choice (AudioSources), and the transcription and analysis jobs
// (TranscriptionJobs, AnalysisJobs), whose operations it offers as the RecordingCommands.
// Owns the settings, the detector, the level meters and those parts. Main thread only: the
// jobs' workers hand their progress and outcomes back through the main queue.

#include "App/AppSettings.h"
#include "App/AppWarning.h"
#include "App/LevelMeters.h"
#include "App/PublishedStates.h"
#include "App/RecordingCommands.h"
#include "Analysis/EngineFactory.h"
#include "AudioSystem/AudioDevice.h"
#include "AudioSystem/AudioProcessInfo.h"
#include "Core/ActivityEntry.h"
#include "Detection/CalendarEvent.h"
#include "Detection/DetectedMeeting.h"
#include "Detection/MeetingDetector.h"
#include "Foundation/Countdowns.h"
#include "Library/RecordingFiles.h"
#include "Models/CredentialStore.h"
#include "Models/ModelChoice.h"
#include "Network/HTTPPacing.h"
#include "Recording/SystemAudioTap.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pm {

class AnalysisJobs;
class AudioHardware;
class AudioSources;
class Clock;
class CallFollowing;
class HTTPTransport;
class MovedPaths;
class NotificationCenter;
class PropertyListener;
class RecorderTexts;
class SpeechEngine;
class TextEngine;
class TranscriptionJobs;

class AppModel : public QObject, public RecordingCommands {
    Q_OBJECT

public:
    using RecorderState = pm::RecorderState;

    using TranscriptionState = pm::TranscriptionState;
    using AnalysisState = pm::AnalysisState;
    using AnalysisKey = pm::AnalysisKey;

    // The answer to a quit request.
    enum class TerminationReply { now, later };

    // The values of the microphone setting that name no device.
    static constexpr char kMeetingAppMicrophone[] = "auto:meeting-app";
    static constexpr char kDefaultMicrophone[] = "auto:default";

    // What the model asks of its recorder (the recording road, the program's one
    // implementation; a check gives one of its own that notes the calls).
    class Recorder {
    public:
        virtual ~Recorder() = default;

        virtual void startRecording(const std::optional<DetectedMeeting>& meeting) = 0;
        virtual void stopRecording() = 0;
        virtual void followMicrophoneChoice(bool retryingFailed) = 0;
        virtual void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                                    const QUuid& meetingID) = 0;
        virtual void clearResult(const DetectedMeeting& meeting) = 0;
        // The shown result leaves the recorder: the user dismissed it, or it went to the Trash.
        virtual void dismissResult() = 0;
        // Files moved: the saved recording shown is shown where it is now.
        virtual void followMoves(const MovedPaths& places) = 0;
        // Hides the Mini Recorder after the seconds unless the recording it shows needs it.
        virtual void scheduleAutoHide(double seconds) = 0;
        // Calls off the pending automatic hiding, if any.
        virtual void cancelAutoHide() = 0;
        // Saves what an earlier run recorded but didn't save.
        virtual void saveInterruptedRecordings() = 0;
    };

    // The Mini Recorder's window: how it is shown and ordered out, which it tells in the
    // states' PanelStatus; what is not given does nothing.
    struct Panel {
        std::function<void()> show;
        std::function<void()> orderOut;
    };

    // What the model asks of the model catalog; what is not given does nothing.
    struct Catalog {
        // Switches the catalog's OpenRouter region (a region it already has changes nothing),
        // downloading its lists when asked.
        std::function<void(OpenRouterAPI::Region region, bool download)> use;
    };

    // Whether the calendars can be read, and the events around the moment access was given.
    struct CalendarAnswer {
        bool granted = false;
        QDateTime now;
        QList<CalendarEvent> events;
    };
    // Runs `ask` away from the main thread and then `apply` with its answer on the main thread.
    using CalendarRunner =
        std::function<void(std::function<CalendarAnswer()> ask, std::function<void(CalendarAnswer)> apply)>;

    // What the transcription and analysis jobs use that the checks replace; what is not
    // given is the program's own.
    struct JobServices {
        const Clock* clock = nullptr;                 // none: the system clock
        Countdowns::Start countdowns;                 // transcription countdowns; empty: timers
        std::optional<CredentialStore> credentials;   // none: the keyring and the process environment
        // Build a job's engine on a worker; empty: the factory's own builders.
        std::function<std::unique_ptr<SpeechEngine>(const EngineFactory& factory, const ModelChoice& model)>
            speechEngine;
        std::function<std::unique_ptr<TextEngine>(const EngineFactory& factory, const ModelChoice& model)>
            textEngine;
        NotificationCenter* notifications = nullptr;  // none: the default centre
    };

    struct Services {
        std::shared_ptr<UserDefaults> defaults;
        AudioHardware* hardware = nullptr;  // none: the shared hardware
        Countdowns::Start detectorCountdowns;  // empty: timers
        MeetingDetector::Delays detectorDelays;
        std::function<CalendarAnswer()> askCalendar;
        CalendarRunner calendarRunner;  // empty: a thread of the model's own
        std::function<void(const ActivityEntry& entry)> record;
        std::function<void(const QString& folder)> openFolder;
        // The recorder (the recording road), made on first use by the program's parts; none,
        // or an empty function: nothing is recorded.
        std::function<Recorder*()> recorder;
        Panel panel;
        Catalog catalog;
        JobServices jobs;

        // The standard defaults, the shared audio hardware, the calendar service, the shared
        // activity log and the file manager.
        static Services standard();
    };

    // The fields of an engine factory that come from the settings and the process; the
    // factory adds the catalog's lists.
    struct EngineInputs {
        CredentialStore credentials;
        QString claudePath;
        std::shared_ptr<HTTPTransport> transport;
        HTTPPacing pacing;
        OpenRouterAPI::Region openRouterRegion = OpenRouterAPI::Region::global;
        QUrl gatewayAddress;
    };

    // The states are made before the model and outlive it: it shows them and gives the call
    // following and the jobs theirs (the recorder's and the panel's go to the recording road
    // and the Mini Recorder's window).
    AppModel(Services services, PublishedStates& states, QObject* parent = nullptr);
    ~AppModel() override;

    AppSettings& settings() { return *m_settings; }
    const AppSettings& settings() const { return *m_settings; }
    LevelMeters& levels() { return m_levels; }
    const LevelMeters& levels() const { return m_levels; }
    MeetingDetector& detector() { return *m_detector; }

    // What the parts publish, each through its own signal of the same name.
    const RecorderState& state() const { return m_recorder.state(); }
    const std::optional<QString>& keptTracks() const { return m_recorder.keptTracks(); }
    const std::optional<DetectedMeeting>& currentMeeting() const { return m_call.currentMeeting(); }
    const QList<MeetingApp>& appsInCall() const { return m_appsInCall; }
    const QList<AudioProcessInfo>& audioProcesses() const { return m_audioProcesses; }
    const QList<AudioDevice>& inputDevices() const { return m_inputDevices; }
    const std::optional<QString>& defaultInputName() const { return m_defaultInputName; }
    const QList<AppWarning>& warnings() const { return m_recorder.warnings(); }
    bool awaitingRecordingNotice() const { return m_awaitingRecordingNotice; }
    const std::optional<QString>& microphoneName() const { return m_recorder.microphoneName(); }
    bool isPanelVisible() const { return m_panel.isVisible(); }
    const std::optional<QString>& recordingTitle() const { return m_recorder.recordingTitle(); }
    const QHash<QString, TranscriptionState>& transcriptions() const { return m_transcriptions.transcriptions(); }
    int creditTranscriptions() const { return m_transcriptions.creditTranscriptions(); }
    const QHash<AnalysisKey, AnalysisState>& analyses() const { return m_analyses.analyses(); }
    std::optional<bool> promptModelReady() const { return m_analyses.promptModelReady(); }

    // Flags that carry a call's end or begin across the busy states, and the quit's wait.
    bool stopWhenStarted() const { return m_call.stopWhenStarted(); }
    bool recordWhenSaved() const { return m_call.recordWhenSaved(); }
    bool terminateAfterSaving() const { return m_terminateAfterSaving; }

    // Derived values.
    bool meetingActive() const { return currentMeeting().has_value(); }
    QString statusText() const;
    QString menuBarSymbol() const;
    EngineInputs engineInputs() const;
    // A factory over those inputs and the shared catalog's lists as they stand now.
    EngineFactory engines() const;

    // The recorder's header, shared by the Mini Recorder and the recorder pane.
    QString recorderSymbol() const;
    QColor recorderTint() const;
    QString recorderTitle() const;
    QString recorderSubtitle() const;

    // Connects the model to the settings, the devices and the detector; once.
    void start();
    // The detector's events; checks also send events here that no detector could make.
    void handle(const MeetingDetector::Event& event);

    void showPanel();
    void hidePanel();
    void togglePanel();
    void dismissResult();
    void openOutputFolder();

    // The user's or a menu's start: the current call is recorded once the notice about
    // recording others was acknowledged, else the notice is raised; nothing while busy.
    void startRecording();
    // Stores the acknowledgement and starts the recording that waited for it, for the call
    // in progress now.
    void acknowledgeRecordingNotice();
    // The notice was closed without an acknowledgement: nothing waits for it any more.
    void cancelRecordingNotice();

    // The recorder's operations; nothing without a recorder.
    void startRecording(const std::optional<DetectedMeeting>& meeting);
    void stopRecording();
    void followMicrophoneChoice(bool retryingFailed);
    void retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees, const QUuid& meetingID);
    void clearResult(const DetectedMeeting& meeting);
    // The recording road acted on the flags the call following carries: a start drops both, a
    // save's end the call that waited for it.
    void dropCallCarries();
    void dropAwaitingCall();

    // The microphone to record after the microphone setting: the call app's own input, the
    // default input, or the chosen device (`current` while it is still that device and
    // connected), falling back to the default input; nothing when there is none.
    std::optional<AudioDevice> resolveMicrophone(const std::optional<DetectedMeeting>& meeting,
                                                 const std::optional<AudioDevice>& current) const;
    // What the system-audio track records after the system-audio setting: the call app's
    // processes, else every program but this one (with a warning added to `warnings` when
    // the call app was asked for but has no process).
    SystemAudioTap::Target systemAudioTarget(const std::optional<DetectedMeeting>& meeting,
                                             QList<AppWarning>& warnings) const;

    // Transcriptions (TranscriptionJobs), one per recording at a time. Recordings are
    // given by their audio file; the model keys them by its standardized path.

    // Skips a pending countdown and starts the job now with the model, else the setting,
    // unless a job runs for the recording.
    void transcribe(const QString& audioURL, const std::optional<ModelChoice>& model = std::nullopt) override;
    // Calls off the countdown, or asks the running job to stop.
    void cancelTranscription(const QString& audioURL) override;
    // After a save: a countdown of the delay setting, else (the transcription model can't be
    // used) the warning for the recorder to show.
    std::optional<AppWarning> scheduleTranscription(const QString& recording);
    // `recording` standardized: the job starts at `until` with the model set by then. A
    // countdown pending for the recording is called off first.
    void startCountdown(const QString& recording, const QDateTime& until);
    // Calls off the recording's countdown leaving its state as it is, and logs nothing;
    // whether there was one.
    bool removeCountdown(const QString& recording);
    // Calls off the recording's countdown, leaving it cancelled; whether there was one.
    bool callOffCountdown(const QString& recording);
    // The recording's transcription and answers are forgotten (it went to the Trash).
    void forgetJobStates(const QString& recording);
    bool hasTranscriptionTask(const QString& recording) const;

    // Analyses (AnalysisJobs), one per recording and prompt at a time.

    // Starts the job unless one runs for the recording and prompt; `model` answers in place
    // of the prompt's own or the setting.
    void analyze(const QString& audioURL, const AnalysisPrompt& prompt,
                 const std::optional<ModelChoice>& model = std::nullopt) override;
    void cancelAnalysis(const QString& audioURL, const QUuid& promptID) override;
    std::optional<AnalysisState> analysisState(const QString& audioURL, const QUuid& promptID) const;
    bool hasAnalysisTask(const AnalysisKey& key) const;
    void turnOnAutoAnalysis(const QString& analyzing) override;
    void declineAutoAnalysis() override;
    // Asks on a worker whether the automatic prompt's model could answer now.
    void checkPromptModel();

    // Files that moved or went to the Trash (AppModelMoves.cpp): the states, countdowns and
    // jobs follow their recordings.
    void filesMoved(const QList<RecordingFiles::Move>& moves);
    void recordingTrashed(const QString& audioURL);

    // The quit's question: stops a recording, and holds the quit while the save runs.
    TerminationReply terminationReply();
    // The save a quit waited for has ended: the quit may go on.
    void answerTermination();

    // What the parts report back.
    void log(ActivityEntry::Level level, ActivityEntry::Category category, const QString& message,
             const std::optional<QString>& details = std::nullopt) const;
    // The Mini Recorder's auto-hide after a job of the recording it shows has ended.
    void jobEnded(const QString& recording);
    void postRecordingsDidChange() const;

Q_SIGNALS:
    // Any published property changed, after that property's own signal: for views whose
    // every value is a function of the model.
    void changed();
    void stateChanged();
    void keptTracksChanged();
    void currentMeetingChanged();
    void appsInCallChanged();
    void audioProcessesChanged();
    void inputDevicesChanged();
    void defaultInputNameChanged();
    void warningsChanged();
    void awaitingRecordingNoticeChanged();
    void microphoneNameChanged();
    void isPanelVisibleChanged();
    void recordingTitleChanged();
    void transcriptionChanged(const QString& recording);
    void creditTranscriptionsChanged();
    void analysisChanged(const pm::AppModel::AnalysisKey& key);
    void promptModelReadyChanged();
    // A quit held by terminationReply() may now end the application.
    void terminationAnswered();

private:
    // Forwards the parts' states' signals as the model's.
    void publishStates();
    void refreshDevices();
    void detectorChanged();
    void observeSettings();
    void regionChanged(OpenRouterAPI::Region region);
    RecorderTexts texts() const;
    Recorder* recorder() const;

    Services m_services;
    std::unique_ptr<AppSettings> m_settings;
    AudioHardware& m_hardware;
    std::unique_ptr<MeetingDetector> m_detector;
    LevelMeters m_levels;

    const RecorderStatus& m_recorder;
    const CallStatus& m_call;
    const TranscriptionJobStates& m_transcriptions;
    const AnalysisJobStates& m_analyses;
    const PanelStatus& m_panel;
    bool m_awaitingRecordingNotice = false;
    QList<MeetingApp> m_appsInCall;
    QList<AudioProcessInfo> m_audioProcesses;
    QList<AudioDevice> m_inputDevices;
    std::optional<QString> m_defaultInputName;

    std::vector<std::unique_ptr<PropertyListener>> m_deviceListeners;
    QList<QMetaObject::Connection> m_settingsObservers;
    bool m_terminateAfterSaving = false;

    std::unique_ptr<AudioSources> m_sources;
    // Last: going first, they stop and join their workers while the rest of the model still stands.
    std::unique_ptr<CallFollowing> m_calls;
    std::unique_ptr<TranscriptionJobs> m_transcriptionJobs;
    std::unique_ptr<AnalysisJobs> m_analysisJobs;
};

} // namespace pm

