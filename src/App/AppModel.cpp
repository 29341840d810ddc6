#include "App/AppModel.h"


#include "Activity/ActivityLog.h"
#include "App/FileManager.h"
#include "AudioSystem/AudioHardware.h"
#include "Core/ParleyminderAddresses.h"
#include "Detection/CalendarEvents.h"
#include "Models/KeychainStorage.h"
#include "Models/ModelCatalog.h"
#include "Models/Telemetry.h"
#include "Network/CurlTransport.h"
#include "Platform/Paths.h"
#include "Platform/Symbols/SymbolName.h"
#include "Platform/UserDefaults.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QLocale>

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

TranscriptionService::UsageReport usageReport()
{
    return [](const ModelChoice& model, std::exception_ptr outcome, const QString& audioPath,
              const QDateTime& started) {
        Telemetry::shared().recordTranscription(model, std::move(outcome), audioPath, started);
    };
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
    , m_detector(std::make_unique<MeetingDetector>(m_hardware, m_services.detectorCountdowns,
                                                   m_services.detectorDelays))
    , m_transcriptionService(Paths::temporaryDirectory(),
                             ActivityLog::function(ActivityEntry::Category::transcription), usageReport())
    , m_startCountdown(m_services.jobs.countdowns ? m_services.jobs.countdowns : Countdowns::timers(this))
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

QString AppModel::statusText() const
{
    switch (m_state.kind) {
    case RecorderState::Kind::recording:
        //: The menu-bar item's status. %1 is the time the recording started.
        return tr("Recording since %1").arg(QLocale().toString(m_state.since.toLocalTime().time(), QLocale::ShortFormat));
    case RecorderState::Kind::saving:
        return tr("Saving the recording…");
    case RecorderState::Kind::starting:
        return tr("Starting…");
    case RecorderState::Kind::saved:
    case RecorderState::Kind::failed:
    case RecorderState::Kind::idle:
        break;
    }
    if (m_currentMeeting)
        //: The menu-bar item's status. %1 is the call's name, with its browser for a browser call.
        return tr("%1 in progress").arg(m_currentMeeting->localizedFullName());
    for (const TranscriptionState& transcription : m_transcriptions) {
        if (transcription.kind == TranscriptionState::Kind::running)
            return tr("Transcribing…");
    }
    return tr("Waiting for a call");
}

QString AppModel::menuBarSymbol() const
{
    switch (m_state.kind) {
    case RecorderState::Kind::starting:
    case RecorderState::Kind::saving:
        return "ellipsis.circle"_symbol;
    case RecorderState::Kind::recording:
        return "record.circle.fill"_symbol;
    case RecorderState::Kind::saved:
    case RecorderState::Kind::failed:
    case RecorderState::Kind::idle:
        break;
    }
    return meetingActive() ? "waveform.circle.fill"_symbol : "waveform"_symbol;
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

size_t qHash(const AppModel::AnalysisKey& key, size_t seed)
{
    return qHashMulti(seed, key.recording, key.promptID);
}

} // namespace pm
