/*
 * Joins the recorder, call, panel, transcription and analysis states into one object and passes
 * commands on to the parts that do the work. Recording goes to the Recorder service, sound sources
 * to AudioSources, detector events to CallFollowing, and jobs to TranscriptionJobs and
 * AnalysisJobs. The state objects come in from outside, and their signals are repeated as the
 * model's own, so listeners need only the model. Kept here are, among others, the pending
 * recording notice and the flag for a quit that waits for a save. The recorder, panel, folder and
 * log services may be absent, and calls to them are then skipped.
 */
#include "App/AppModel.h"

#include "Activity/ActivityLog.h"
#include "App/AnalysisJobs.h"
#include "App/AudioSources.h"
#include "App/CallFollowing.h"
#include "App/FileManager.h"
#include "App/PublishedValue.h"
#include "App/RecorderTexts.h"
#include "App/TranscriptionJobs.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/PropertyListener.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Core/ParleyminderAddresses.h"
#include "Detection/CalendarEvents.h"
#include "Foundation/FilePaths.h"
#include "Models/Capability.h"
#include "Models/KeychainStorage.h"
#include "Models/ModelCatalog.h"
#include "Network/CurlTransport.h"
#include "Platform/UserDefaults.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QDir>
#include <algorithm>

namespace pm {

namespace {

AppModel::CalendarAnswer askCalendarService()
{
    AppModel::CalendarAnswer answer;
    answer.granted = CalendarEvents::requestAccess();
    if (answer.granted) {
        // One moment serves both the query and the answer, so the events can be judged against the
        // time they were fetched for. With access refused, both stay at their defaults and granted
        // tells this apart from an empty calendar.
        answer.now = QDateTime::currentDateTimeUtc();
        answer.events = CalendarEvents::events(answer.now);
    }
    return answer;
}

} // namespace

// Leaves the recorder, the panel functions and the hardware unset. The constructor falls back on
// the shared hardware, and the methods using the others test for them first.
AppModel::Services AppModel::Services::standard()
{
    Services services;
    services.defaults = UserDefaults::suite(QLatin1String(UserDefaults::kStandardSuite));
    services.askCalendar = askCalendarService;
    // The lambda reaches the shared log only when called, so putting the services together doesn't
    // touch it; the catalog's lambda below works the same way.
    services.record = [](const ActivityEntry& entry) { ActivityLog::shared().record(entry); };
    services.openFolder = FileManager::openFolder;
    services.catalog.use = [](OpenRouterAPI::Region region, bool download) {
        ModelCatalog::shared().use(region, download);
    };
    return services;
}

// The parts build on one another: settings on the services, the detector on the hardware, the
// sources on settings, detector and hardware. C++ initializes members in the order the class
// declares them, whatever this list says, so moving a declaration can hand a part something not
// yet built. The parameter is moved from at once, which is why later entries read m_services.
AppModel::AppModel(Services services, PublishedStates& states, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_settings(std::make_unique<AppSettings>(m_services.defaults))
    , m_hardware(m_services.hardware ? *m_services.hardware : AudioHardware::shared())
    , m_detector(std::make_unique<MeetingDetector>(
          m_hardware, m_services.detectorCountdowns, m_services.detectorDelays,
          MeetingDetector::Reports{[this](const MeetingDetector::Event& event) { handle(event); },
                                   [this] { detectorChanged(); }}))
    , m_recorder(states.recorder)
    , m_call(states.call)
    , m_panel(states.panel)
    , m_transcriptions(states.transcriptions)
    , m_analyses(states.analyses)
    , m_sources(std::make_unique<AudioSources>(*m_settings, *m_detector, m_hardware))
    , m_calls(std::make_unique<CallFollowing>(*this, states.call, m_services.askCalendar, m_services.calendarRunner))
    , m_transcriptionJobs(std::make_unique<TranscriptionJobs>(*this, states.transcriptions, m_services.jobs))
    , m_analysisJobs(std::make_unique<AnalysisJobs>(*this, states.analyses, m_services.jobs))
{
    publishStates();
}

void AppModel::publishStates()
{
    using ModelSignal = void (AppModel::*)();
    // The table works because these signals take no arguments and share one class on each side.
    // Signals of the other state objects belong to other classes and are connected one by one.
    const std::pair<void (RecorderStatus::*)(), ModelSignal> recorderSignals[] = {
        {&RecorderStatus::stateChanged, &AppModel::stateChanged},
        {&RecorderStatus::keptTracksChanged, &AppModel::keptTracksChanged},
        {&RecorderStatus::warningsChanged, &AppModel::warningsChanged},
        {&RecorderStatus::microphoneNameChanged, &AppModel::microphoneNameChanged},
        {&RecorderStatus::recordingTitleChanged, &AppModel::recordingTitleChanged},
        {&RecorderStatus::changed, &AppModel::changed},
    };
    for (const auto& [own, published] : recorderSignals)
        connect(&m_recorder, own, this, published);
    connect(&m_call, &CallStatus::currentMeetingChanged, this, &AppModel::currentMeetingChanged);
    // All five state objects feed the model's changed signal, so one connection to it covers them
    // all; the specific signals serve listeners that care about one value.
    connect(&m_call, &CallStatus::changed, this, &AppModel::changed);
    connect(&m_panel, &PanelStatus::visibleChanged, this, &AppModel::isPanelVisibleChanged);
    connect(&m_panel, &PanelStatus::changed, this, &AppModel::changed);
    connect(&m_transcriptions, &TranscriptionJobStates::transcriptionChanged, this, &AppModel::transcriptionChanged);
    connect(&m_transcriptions, &TranscriptionJobStates::creditTranscriptionsChanged, this,
            &AppModel::creditTranscriptionsChanged);
    connect(&m_transcriptions, &TranscriptionJobStates::changed, this, &AppModel::changed);
    connect(&m_analyses, &AnalysisJobStates::analysisChanged, this, &AppModel::analysisChanged);
    connect(&m_analyses, &AnalysisJobStates::promptModelReadyChanged, this, &AppModel::promptModelReadyChanged);
    connect(&m_analyses, &AnalysisJobStates::changed, this, &AppModel::changed);
}

AppModel::~AppModel() = default;

// Takes a fresh snapshot on each call, so texts, symbols and tint are worked out from the same set
// of inputs and nothing has to be kept up to date.
RecorderTexts AppModel::texts() const
{
    // One running transcription of any recording is enough; entries of other kinds don't count.
    const bool transcribing = std::any_of(transcriptions().cbegin(), transcriptions().cend(),
                                          [](const TranscriptionState& transcription) {
                                              return transcription.kind == TranscriptionState::Kind::running;
                                          });
    return {state(), currentMeeting(), keptTracks().has_value(), transcribing, m_settings->outputFolder()};
}

QString AppModel::statusText() const
{
    return texts().statusText();
}

QString AppModel::menuBarSymbol() const
{
    return texts().menuBarSymbol();
}

QString AppModel::recorderSymbol() const
{
    return texts().symbol();
}

QColor AppModel::recorderTint() const
{
    return texts().tint();
}

QString AppModel::recorderTitle() const
{
    return texts().title();
}

QString AppModel::recorderSubtitle() const
{
    return texts().subtitle();
}

AppModel::EngineInputs AppModel::engineInputs() const
{
    EngineInputs inputs;
    // Credentials given with the services take the place of the keyring and the process
    // environment together, not of one of them.
    inputs.credentials = m_services.jobs.credentials.value_or(
        CredentialStore{std::make_shared<KeychainStorage>(), CredentialStore::processEnvironment()});
    inputs.claudePath = m_settings->claudePath();
    inputs.transport = CurlTransport::sharedTransport();
    // The values go to the pacing by position, so reordering its fields would change what each
    // number means without an error here.
    inputs.pacing = {3, 2, 65, 2, 2700};
    inputs.openRouterRegion = m_settings->openRouterRegion();
    inputs.gatewayAddress = ParleyminderAddresses::apiAddress();
    return inputs;
}

// Collects settings and catalog contents into a factory that jobs can carry to a worker.
// AnalysisJobs captures it by value, so a later change of settings reaches only factories made
// after it.
EngineFactory AppModel::engines() const
{
    EngineInputs inputs = engineInputs();
    const ModelCatalog& catalog = ModelCatalog::shared();
    EngineFactory factory;
    factory.credentials = std::move(inputs.credentials);
    factory.claudePath = inputs.claudePath;
    factory.transport = std::move(inputs.transport);
    factory.pacing = inputs.pacing;
    factory.speechTable = catalog.speechTable();
    // Handed over as a pointer, unlike the values around it: factories share this one object,
    // which must outlive the workers that hold them.
    factory.speechRefusals = &SpeechOptionRefusals::standard();
    // Each route gets an entry, even one for which the catalog lists no models.
    for (const Route route : allCases<Route>())
        factory.textModels.insert(route, catalog.models(route, Capability::prompts));
    factory.openRouterRegion = inputs.openRouterRegion;
    factory.transcriptionModels = catalog.models(Route::openRouter, Capability::transcription);
    factory.accountTranscriptionModels = catalog.models(Route::account, Capability::transcription);
    factory.gatewayAddress = inputs.gatewayAddress;
    return factory;
}

void AppModel::startRecording()
{
    // A start is ignored while the recorder is busy or already recording, so a repeated press is
    // harmless.
    if (state().isBusy() || state().kind == RecorderState::Kind::recording)
        return;
    if (m_settings->recordingNoticeAcknowledged()) {
        startRecording(currentMeeting());
        return;
    }
    // Until the notice is acknowledged, a start only raises this flag and shows the panel. The
    // flag goes up first, so the panel opens with the notice already pending;
    // acknowledgeRecordingNotice() then carries the start through.
    publishValue(*this, m_awaitingRecordingNotice, true, &AppModel::awaitingRecordingNoticeChanged);
    showPanel();
}

void AppModel::acknowledgeRecordingNotice()
{
    m_settings->setRecordingNoticeAcknowledged(true);
    // Read before cancelRecordingNotice() clears it. Acknowledging with no start pending saves the
    // answer but records nothing.
    const bool awaited = m_awaitingRecordingNotice;
    cancelRecordingNotice();
    // The meeting is looked up now, not when the start was first asked for, as a call may have
    // begun or ended while the notice was showing.
    if (awaited)
        startRecording(currentMeeting());
}

void AppModel::cancelRecordingNotice()
{
    publishValue(*this, m_awaitingRecordingNotice, false, &AppModel::awaitingRecordingNoticeChanged);
}

// Asks the service each time instead of keeping the pointer, and may return null, so callers test
// the result before using it.
AppModel::Recorder* AppModel::recorder() const
{
    return m_services.recorder ? m_services.recorder() : nullptr;
}

// Goes straight to the recorder: the busy check and the notice belong to the overload without a
// meeting, so a caller of this one has to settle them beforehand.
void AppModel::startRecording(const std::optional<DetectedMeeting>& meeting)
{
    if (Recorder* recorder = this->recorder())
        recorder->startRecording(meeting);
}

void AppModel::stopRecording()
{
    if (Recorder* recorder = this->recorder())
        recorder->stopRecording();
}

void AppModel::followMicrophoneChoice(bool retryingFailed)
{
    if (Recorder* recorder = this->recorder())
        recorder->followMicrophoneChoice(retryingFailed);
}

void AppModel::retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                              const QUuid& meetingID)
{
    if (Recorder* recorder = this->recorder())
        recorder->retitleSession(title, attendees, meetingID);
}

void AppModel::clearResult(const DetectedMeeting& meeting)
{
    if (Recorder* recorder = this->recorder())
        recorder->clearResult(meeting);
}

void AppModel::dropCallCarries()
{
    m_calls->dropCarries();
}

void AppModel::dropAwaitingCall()
{
    m_calls->dropAwaitingCall();
}

void AppModel::showPanel()
{
    if (m_services.panel.show)
        m_services.panel.show();
}

void AppModel::hidePanel()
{
    // Calls off a pending timed hide, so one left from this showing can't close the panel after
    // the user has opened it again.
    if (Recorder* recorder = this->recorder())
        recorder->cancelAutoHide();
    if (m_services.panel.orderOut)
        m_services.panel.orderOut();
    // Closing the panel also gives up a start that waits for the notice; the next start raises the
    // notice again.
    cancelRecordingNotice();
}

void AppModel::togglePanel()
{
    if (isPanelVisible())
        hidePanel();
    else
        showPanel();
}

void AppModel::dismissResult()
{
    if (Recorder* recorder = this->recorder())
        recorder->dismissResult();
}

void AppModel::openOutputFolder()
{
    const QString folder = m_settings->outputFolder();
    // Creates the folder with any missing parents before it is opened, since it may not exist yet;
    // an existing folder is left as it is.
    QDir().mkpath(folder);
    if (m_services.openFolder)
        m_services.openFolder(folder);
}

void AppModel::handle(const MeetingDetector::Event& event)
{
    // Needs m_calls, which is built from the detector's reports onward in the constructor's list,
    // so the detector must not report an event before construction is complete.
    m_calls->handle(event);
}

std::optional<AudioDevice> AppModel::resolveMicrophone(const std::optional<DetectedMeeting>& meeting,
                                                       const std::optional<AudioDevice>& current) const
{
    return m_sources->microphone(meeting, current);
}

SystemAudioTap::Target AppModel::systemAudioTarget(const std::optional<DetectedMeeting>& meeting,
                                                  QList<AppWarning>& warnings) const
{
    return m_sources->systemAudioTarget(meeting, warnings);
}

void AppModel::transcribe(const QString& audioURL, const std::optional<ModelChoice>& model)
{
    m_transcriptionJobs->transcribe(audioURL, model);
}

void AppModel::cancelTranscription(const QString& audioURL)
{
    m_transcriptionJobs->cancel(audioURL);
}

std::optional<AppWarning> AppModel::scheduleTranscription(const QString& recording)
{
    return m_transcriptionJobs->schedule(recording);
}

void AppModel::startCountdown(const QString& recording, const QDateTime& until)
{
    m_transcriptionJobs->startCountdown(recording, until);
}

bool AppModel::removeCountdown(const QString& recording)
{
    return m_transcriptionJobs->removeCountdown(recording);
}

bool AppModel::callOffCountdown(const QString& recording)
{
    return m_transcriptionJobs->callOffCountdown(recording);
}

// Clears the transcription's state and the analyses of every prompt, since the latter are keyed by
// recording and prompt together.
void AppModel::forgetJobStates(const QString& recording)
{
    m_transcriptionJobs->forgetState(recording);
    m_analysisJobs->forgetStates(recording);
}

bool AppModel::hasTranscriptionTask(const QString& recording) const
{
    return m_transcriptionJobs->hasTask(recording);
}

void AppModel::analyze(const QString& audioURL, const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model)
{
    m_analysisJobs->analyze(audioURL, prompt, model);
}

void AppModel::cancelAnalysis(const QString& audioURL, const QUuid& promptID)
{
    m_analysisJobs->cancel(audioURL, promptID);
}

std::optional<AppModel::AnalysisState> AppModel::analysisState(const QString& audioURL, const QUuid& promptID) const
{
    // The path is standardized just as analyze() does it; another spelling would otherwise miss
    // the state stored for the same recording.
    const auto found = analyses().constFind({FilePaths::standardized(audioURL), promptID});
    // An empty result means that no state is published for this pair. A cancelled or failed
    // analysis still has one.
    return found == analyses().cend() ? std::nullopt : std::optional(*found);
}

bool AppModel::hasAnalysisTask(const AnalysisKey& key) const
{
    return m_analysisJobs->hasTask(key);
}

void AppModel::turnOnAutoAnalysis(const QString& analyzing)
{
    m_analysisJobs->turnOnAutoAnalysis(analyzing);
}

void AppModel::declineAutoAnalysis()
{
    m_analysisJobs->declineAutoAnalysis();
}

void AppModel::checkPromptModel()
{
    m_analysisJobs->checkPromptModel();
}

// More than a query: it stops a running recording. The answer now lets the caller quit at once,
// while later promises terminationAnswered once answerTermination() is called.
AppModel::TerminationReply AppModel::terminationReply()
{
    if (state().kind == RecorderState::Kind::recording)
        stopRecording();
    // The state is read again because stopping may just have moved it to saving. Recording, then
    // saving, gives later, and so does a save already under way; an idle recorder gives now.
    if (state().kind == RecorderState::Kind::saving) {
        m_terminateAfterSaving = true;
        return TerminationReply::later;
    }
    return TerminationReply::now;
}

void AppModel::answerTermination()
{
    // Silent unless terminationReply() has answered later. The flag stays set, so another call
    // emits again; AppDelegate heeds only the first, as quitNow() clears its own flag.
    if (m_terminateAfterSaving)
        Q_EMIT terminationAnswered();
}

void AppModel::log(ActivityEntry::Level level, ActivityEntry::Category category, const QString& message,
                   const std::optional<QString>& details) const
{
    // Without a record service the entry isn't even built.
    if (m_services.record)
        m_services.record(ActivityEntry::make(level, category, message, details));
}

void AppModel::jobEnded(const QString& recording)
{
    // The recording arrives as a standardized key, so only the recorder's own path needs
    // converting. If the recorder shows A as saved, the end of a job for B changes nothing, while
    // one for A schedules the panel's hiding.
    if (state().kind != RecorderState::Kind::saved || FilePaths::standardized(state().url) != recording)
        return;
    if (Recorder* recorder = this->recorder())
        recorder->scheduleAutoHide(30);
}

void AppModel::postRecordingsDidChange() const
{
    // A notification center given with the job services replaces the default one, so listeners
    // must be registered with whichever is in use.
    NotificationCenter& center =
        m_services.jobs.notifications ? *m_services.jobs.notifications : NotificationCenter::defaultCenter();
    center.post(QLatin1String(Notifications::recordingsDidChange));
}

} // namespace pm
