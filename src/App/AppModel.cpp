#include "App/AppModel.h"

#include "Activity/ActivityLog.h"
#include "App/AnalysisJobs.h"
#include "App/AudioSources.h"
#include "App/CallFollowing.h"
#include "App/FileManager.h"
#include "App/RecorderTexts.h"
#include "App/TranscriptionJobs.h"
#include "AudioSystem/AudioHardware.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Core/ParleyminderAddresses.h"
#include "Detection/CalendarEvents.h"
#include "Foundation/FilePaths.h"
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
        answer.now = QDateTime::currentDateTimeUtc();
        answer.events = CalendarEvents::events(answer.now);
    }
    return answer;
}

// Puts the value in place of the key's entry (none removes it); whether anything changed.
template <typename Key, typename Value>
bool replaceEntry(QHash<Key, Value>& map, const Key& key, const std::optional<Value>& value)
{
    const auto found = map.constFind(key);
    const std::optional<Value> current = found == map.cend() ? std::nullopt : std::optional(*found);
    if (current == value)
        return false;
    if (value)
        map.insert(key, *value);
    else
        map.remove(key);
    return true;
}

} // namespace

AppModel::Services AppModel::Services::standard()
{
    Services services;
    services.defaults = UserDefaults::suite(QLatin1String(UserDefaults::kStandardSuite));
    services.askCalendar = askCalendarService;
    services.record = [](const ActivityEntry& entry) { ActivityLog::shared().record(entry); };
    services.openFolder = FileManager::openFolder;
    services.catalog.use = [](OpenRouterAPI::Region region, bool download) {
        ModelCatalog::shared().use(region, download);
    };
    return services;
}

AppModel::AppModel(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_settings(std::make_unique<AppSettings>(m_services.defaults))
    , m_hardware(m_services.hardware ? *m_services.hardware : AudioHardware::shared())
    , m_detector(std::make_unique<MeetingDetector>(
          m_hardware, m_services.detectorCountdowns, m_services.detectorDelays,
          MeetingDetector::Reports{[this](const MeetingDetector::Event& event) { handle(event); },
                                   [this] { detectorChanged(); }}))
    , m_sources(std::make_unique<AudioSources>(*m_settings, *m_detector, m_hardware))
    , m_calls(std::make_unique<CallFollowing>(*this, m_services.askCalendar, m_services.calendarRunner))
    , m_transcriptionJobs(std::make_unique<TranscriptionJobs>(*this, m_services.jobs))
    , m_analysisJobs(std::make_unique<AnalysisJobs>(*this, m_services.jobs))
{
}

AppModel::~AppModel() = default;

void AppModel::setState(const RecorderState& state)
{
    // Side effects run on every assignment; only the signal waits for a change.
    if (state.kind != RecorderState::Kind::failed)
        setKeptTracks(std::nullopt);
    assign(m_state, state, &AppModel::stateChanged);
}

void AppModel::setKeptTracks(const std::optional<QString>& folder)
{
    assign(m_keptTracks, folder, &AppModel::keptTracksChanged);
}

void AppModel::setCurrentMeeting(const std::optional<DetectedMeeting>& meeting)
{
    assign(m_currentMeeting, meeting, &AppModel::currentMeetingChanged);
}

void AppModel::setWarnings(const QList<AppWarning>& warnings)
{
    assign(m_warnings, warnings, &AppModel::warningsChanged);
}

void AppModel::setAwaitingRecordingNotice(bool awaiting)
{
    assign(m_awaitingRecordingNotice, awaiting, &AppModel::awaitingRecordingNoticeChanged);
}

void AppModel::setMicrophoneName(const std::optional<QString>& name)
{
    assign(m_microphoneName, name, &AppModel::microphoneNameChanged);
}

void AppModel::setPanelVisible(bool visible)
{
    assign(m_isPanelVisible, visible, &AppModel::isPanelVisibleChanged);
}

void AppModel::setRecordingTitle(const std::optional<QString>& title)
{
    assign(m_recordingTitle, title, &AppModel::recordingTitleChanged);
}

void AppModel::setTranscription(const QString& recording, const std::optional<TranscriptionState>& state)
{
    if (replaceEntry(m_transcriptions, recording, state)) {
        Q_EMIT transcriptionChanged(recording);
        Q_EMIT changed();
    }
}

void AppModel::setCreditTranscriptions(int count)
{
    assign(m_creditTranscriptions, count, &AppModel::creditTranscriptionsChanged);
}

void AppModel::setAnalysis(const AnalysisKey& key, const std::optional<AnalysisState>& state)
{
    if (replaceEntry(m_analyses, key, state)) {
        Q_EMIT analysisChanged(key);
        Q_EMIT changed();
    }
}

void AppModel::setPromptModelReady(std::optional<bool> ready)
{
    assign(m_promptModelReady, ready, &AppModel::promptModelReadyChanged);
}

RecorderTexts AppModel::texts() const
{
    const bool transcribing = std::any_of(m_transcriptions.cbegin(), m_transcriptions.cend(),
                                          [](const TranscriptionState& transcription) {
                                              return transcription.kind == TranscriptionState::Kind::running;
                                          });
    return {m_state, m_currentMeeting, m_keptTracks.has_value(), transcribing, m_settings->outputFolder()};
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
    inputs.credentials = m_services.jobs.credentials.value_or(
        CredentialStore{std::make_shared<KeychainStorage>(), CredentialStore::processEnvironment()});
    inputs.claudePath = m_settings->claudePath();
    inputs.transport = CurlTransport::sharedTransport();
    inputs.pacing = {3, 2, 65, 2, 2700};
    inputs.openRouterRegion = m_settings->openRouterRegion();
    inputs.gatewayAddress = ParleyminderAddresses::apiAddress();
    return inputs;
}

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
    factory.speechRefusals = &SpeechOptionRefusals::standard();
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
    if (m_state.isBusy() || m_state.kind == RecorderState::Kind::recording)
        return;
    if (m_settings->recordingNoticeAcknowledged()) {
        startRecording(m_currentMeeting);
        return;
    }
    setAwaitingRecordingNotice(true);
    showPanel();
}

void AppModel::acknowledgeRecordingNotice()
{
    m_settings->setRecordingNoticeAcknowledged(true);
    const bool awaited = m_awaitingRecordingNotice;
    setAwaitingRecordingNotice(false);
    if (awaited)
        startRecording(m_currentMeeting);
}

void AppModel::setRecorder(Recorder recorder)
{
    m_services.recorder = std::move(recorder);
}

void AppModel::startRecording(const std::optional<DetectedMeeting>& meeting)
{
    if (m_services.recorder.startRecording)
        m_services.recorder.startRecording(meeting);
}

void AppModel::stopRecording()
{
    if (m_services.recorder.stopRecording)
        m_services.recorder.stopRecording();
}

void AppModel::followMicrophoneChoice(bool retryingFailed)
{
    if (m_services.recorder.followMicrophoneChoice)
        m_services.recorder.followMicrophoneChoice(retryingFailed);
}

void AppModel::retitleSession(const QString& title, const QList<CalendarEvent::Attendee>& attendees,
                              const QUuid& meetingID)
{
    if (m_services.recorder.retitleSession)
        m_services.recorder.retitleSession(title, attendees, meetingID);
}

void AppModel::clearResult(const DetectedMeeting& meeting)
{
    if (m_services.recorder.clearResult)
        m_services.recorder.clearResult(meeting);
}

void AppModel::showPanel()
{
    if (m_services.panel.show)
        m_services.panel.show();
    setPanelVisible(true);
}

void AppModel::setPanel(std::function<void()> show, std::function<void()> orderOut)
{
    m_services.panel = {std::move(show), std::move(orderOut)};
}

void AppModel::cancelAutoHide()
{
    if (m_autoHide)
        m_autoHide();
}

void AppModel::hidePanel()
{
    cancelAutoHide();
    if (m_services.panel.orderOut)
        m_services.panel.orderOut();
    setPanelVisible(false);
    setAwaitingRecordingNotice(false);
}

void AppModel::togglePanel()
{
    if (m_isPanelVisible)
        hidePanel();
    else
        showPanel();
}

void AppModel::dismissResult()
{
    setState(RecorderState::idle());
    setWarnings({});
    if (!m_currentMeeting)
        hidePanel();
}

void AppModel::openOutputFolder()
{
    const QString folder = m_settings->outputFolder();
    QDir().mkpath(folder);
    if (m_services.openFolder)
        m_services.openFolder(folder);
}

void AppModel::handle(const MeetingDetector::Event& event)
{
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

void AppModel::scheduleTranscription(const QString& recording)
{
    m_transcriptionJobs->schedule(recording);
}

void AppModel::startCountdown(const QString& recording, const QDateTime& until)
{
    m_transcriptionJobs->startCountdown(recording, until);
}

bool AppModel::removeCountdown(const QString& recording)
{
    return m_transcriptionJobs->removeCountdown(recording);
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
    const auto found = m_analyses.constFind({FilePaths::standardized(audioURL), promptID});
    return found == m_analyses.cend() ? std::nullopt : std::optional(*found);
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

AppModel::TerminationReply AppModel::terminationReply()
{
    if (m_state.kind == RecorderState::Kind::recording)
        stopRecording();
    if (m_state.kind == RecorderState::Kind::saving) {
        m_terminateAfterSaving = true;
        return TerminationReply::later;
    }
    return TerminationReply::now;
}

void AppModel::answerTermination()
{
    if (m_terminateAfterSaving)
        Q_EMIT terminationAnswered();
}

void AppModel::log(ActivityEntry::Level level, ActivityEntry::Category category, const QString& message,
                   const std::optional<QString>& details) const
{
    if (m_services.record)
        m_services.record(ActivityEntry::make(level, category, message, details));
}

void AppModel::jobEnded(const QString& recording)
{
    if (m_state.kind == RecorderState::Kind::saved && FilePaths::standardized(m_state.url) == recording
        && m_services.recorder.scheduleAutoHide)
        m_services.recorder.scheduleAutoHide(30);
}

void AppModel::postRecordingsDidChange() const
{
    NotificationCenter& center =
        m_services.jobs.notifications ? *m_services.jobs.notifications : NotificationCenter::defaultCenter();
    center.post(QLatin1String(Notifications::recordingsDidChange));
}

size_t qHash(const AppModel::AnalysisKey& key, size_t seed)
{
    return qHashMulti(seed, key.recording, key.promptID);
}

} // namespace pm
