#include "App/AppSettings.h"

#include "App/SettingsKeys.h"
#include "App/SettingsStorage.h"
#include "Platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

namespace pm {

namespace Keys = SettingsKeys;

namespace {

constexpr bool kOn = true;
constexpr qint64 kDefaultTranscriptionDelay = 60;
constexpr qint64 kDefaultSliceMinutes = 4;
constexpr qint64 kDefaultLongestAnswer = 16000;
const QString kAutoMeetingApp = QStringLiteral("auto:meeting-app");
const QString kLegacyAutoTeams = QStringLiteral("auto:teams");
const QString kDefaultClaudeModel = QStringLiteral("sonnet");
const QString kDefaultTranscriptionModel = QStringLiteral("gemini-3.5-transcribe");

template <typename Enum>
std::optional<Enum> rawSetting(const UserDefaults& defaults, const char* key)
{
    const std::optional<QString> raw = defaults.string(QLatin1String(key));
    return raw ? fromRaw<Enum>(*raw) : std::nullopt;
}

} // namespace

QString AppSettings::systemAccountFullName()
{
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_gecos == nullptr)
        return {};
    // The comment field holds the full name first, then other facts after commas.
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0);
}

AppSettings::AppSettings(std::shared_ptr<UserDefaults> defaults, std::function<QString()> accountFullName,
                         QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_accountFullName(std::move(accountFullName))
{
    read();
    writeBackModelChoices();
}

void AppSettings::read()
{
    const UserDefaults& d = *m_defaults;
    const auto key = [](const char* name) { return QLatin1String(name); };
    const auto flag = [&](const char* name, bool fallback) { return d.boolValue(key(name)).value_or(fallback); };
    const auto text = [&](const char* name) { return d.string(key(name)).value_or(QString()); };

    m_outputFolder = d.string(key(Keys::outputFolder)).value_or(Paths::defaultRecordingsFolder());
    m_microphone = d.string(key(Keys::microphone)).value_or(kAutoMeetingApp);
    if (m_microphone == kLegacyAutoTeams)
        m_microphone = kAutoMeetingApp;  // the stored text stays until the user chooses again
    m_systemAudioSource = rawSetting<SystemAudioSource>(d, Keys::systemAudioSource).value_or(SystemAudioSource::allApps);
    m_showPanelOnMeeting = flag(Keys::showPanelOnMeeting, kOn);
    m_autoRecord = flag(Keys::autoRecord, false);
    m_keepSeparateTracks = flag(Keys::keepSeparateTracks, false);
    m_disabledMeetingApps = SettingsStorage::stringSet(d, key(Keys::disabledMeetingApps));
    m_identifyBrowserMeetings = flag(Keys::identifyBrowserMeetings, kOn);
    m_nameRecordingsAfterEvents = flag(Keys::nameRecordingsAfterEvents, kOn);
    m_autoTranscribe = flag(Keys::autoTranscribe, kOn);
    m_transcriptionDelay = d.integer(key(Keys::transcriptionDelay)).value_or(kDefaultTranscriptionDelay);
    m_sliceMinutes = d.integer(key(Keys::sliceMinutes)).value_or(kDefaultSliceMinutes);
    // A slice length chosen before the automatic length existed stays a manual one.
    m_automaticSliceLength = flag(Keys::automaticSliceLength, !d.contains(key(Keys::sliceMinutes)));
    m_transcriptionLanguages = text(Keys::transcriptionLanguages);
    m_transcriptionVocabulary = text(Keys::transcriptionVocabulary);
    m_diarization = flag(Keys::diarization, kOn);
    m_wordTimestamps = flag(Keys::wordTimestamps, kOn);
    m_aloneAtMicrophone = flag(Keys::aloneAtMicrophone, kOn);
    m_ownName = text(Keys::ownName);
    m_analysisPrompts = SettingsStorage::prompts(d, key(Keys::analysisPrompts)).value_or(QList<AnalysisPrompt>());
    if (m_analysisPrompts.isEmpty())
        m_analysisPrompts = AnalysisPrompt::defaults();
    m_customPrompt = SettingsStorage::prompt(d, key(Keys::customPrompt)).value_or(AnalysisPrompt::custom());
    m_autoAnalyze = flag(Keys::autoAnalyze, false);
    m_hasChosenAutoAnalyze = d.contains(key(Keys::autoAnalyze));
    m_autoAnalysisPromptID = SettingsStorage::uuid(d, key(Keys::autoAnalysisPromptID));
    m_transcriptionModel = SettingsStorage::choice(d, key(Keys::transcriptionModel))
                               .value_or(ModelChoice{Route::gemini, kDefaultTranscriptionModel});
    m_promptModel = SettingsStorage::choice(d, key(Keys::promptModel)).value_or(legacyPromptModel());
    m_promptEffort = rawSetting<Effort>(d, Keys::promptEffort);
    m_longestAnswer = d.integer(key(Keys::longestAnswer)).value_or(kDefaultLongestAnswer);
    if (m_longestAnswer < 1)
        m_longestAnswer = kDefaultLongestAnswer;
    m_favoriteModels = SettingsStorage::choices(d, key(Keys::favoriteModels));
    m_recentModels = SettingsStorage::choices(d, key(Keys::recentModels));
    m_claudePath = text(Keys::claudePath);
    m_openRouterRegion = rawSetting<OpenRouterAPI::Region>(d, Keys::openRouterRegion).value_or(OpenRouterAPI::Region::global);
    m_accountEmail = d.string(key(Keys::accountEmail));
    m_creditOfferedTo = d.string(key(Keys::creditOfferedTo));
    m_showInMenuBar = flag(Keys::showInMenuBar, kOn);
    m_openWindowAtLaunch = flag(Keys::openWindowAtLaunch, kOn);
    m_checkForUpdates = flag(Keys::checkForUpdates, kOn);
    m_shareUsage = flag(Keys::shareUsage, kOn);
    m_recordingNoticeAcknowledged = flag(Keys::recordingNoticeAcknowledged, false);
    m_showConsentMessage = flag(Keys::showConsentMessage, kOn);
    m_consentMessage = text(Keys::consentMessage);
}

ModelChoice AppSettings::legacyPromptModel() const
{
    // An empty legacy name names no model; it falls back like a missing one.
    const QString legacy = m_defaults->string(QLatin1String(Keys::claudeModel)).value_or(QString());
    return ModelChoice{Route::claudeCode, legacy.isEmpty() ? kDefaultClaudeModel : legacy};
}

void AppSettings::writeBackModelChoices()
{
    if (!SettingsStorage::choice(*m_defaults, QLatin1String(Keys::transcriptionModel)))
        SettingsStorage::save(m_transcriptionModel, QLatin1String(Keys::transcriptionModel), *m_defaults);
    if (!SettingsStorage::choice(*m_defaults, QLatin1String(Keys::promptModel)))
        SettingsStorage::save(m_promptModel, QLatin1String(Keys::promptModel), *m_defaults);
}

std::optional<QString> AppSettings::takeFormerServer()
{
    const QString key = QLatin1String(Keys::gatewayURL);
    const std::optional<QString> server = m_defaults->string(key);
    m_defaults->remove(key);
    if (!server || server->isEmpty())
        return std::nullopt;
    return server;
}

template <typename T, typename Signal>
void AppSettings::assign(T& field, const T& value, Signal changed, const char* key)
{
    field = value;
    Q_EMIT (this->*changed)(field);
    // The field, not the argument: an observer may have assigned a newer value meanwhile.
    store(key, field);
}

void AppSettings::store(const char* key, bool value)
{
    m_defaults->setBool(QLatin1String(key), value);
}

void AppSettings::store(const char* key, qint64 value)
{
    m_defaults->setNumber(QLatin1String(key), static_cast<double>(value));
}

void AppSettings::store(const char* key, const QString& value)
{
    m_defaults->setString(QLatin1String(key), value);
}

void AppSettings::store(const char* key, SystemAudioSource value)
{
    m_defaults->setString(QLatin1String(key), rawValue(value));
}

void AppSettings::store(const char* key, OpenRouterAPI::Region value)
{
    m_defaults->setString(QLatin1String(key), rawValue(value));
}

void AppSettings::store(const char* key, const std::optional<Effort>& value)
{
    if (value)
        m_defaults->setString(QLatin1String(key), rawValue(*value));
    else
        m_defaults->remove(QLatin1String(key));
}

template <typename T>
void AppSettings::store(const char* key, const T& value)
{
    SettingsStorage::save(value, QLatin1String(key), *m_defaults);
}

void AppSettings::setOutputFolder(const QString& value)
{
    assign(m_outputFolder, value, &AppSettings::outputFolderChanged, SettingsKeys::outputFolder);
}

void AppSettings::setMicrophone(const QString& value)
{
    assign(m_microphone, value, &AppSettings::microphoneChanged, SettingsKeys::microphone);
}

void AppSettings::setSystemAudioSource(SystemAudioSource value)
{
    assign(m_systemAudioSource, value, &AppSettings::systemAudioSourceChanged, SettingsKeys::systemAudioSource);
}

void AppSettings::setShowPanelOnMeeting(bool value)
{
    assign(m_showPanelOnMeeting, value, &AppSettings::showPanelOnMeetingChanged, SettingsKeys::showPanelOnMeeting);
}

void AppSettings::setAutoRecord(bool value)
{
    assign(m_autoRecord, value, &AppSettings::autoRecordChanged, SettingsKeys::autoRecord);
}

void AppSettings::setKeepSeparateTracks(bool value)
{
    assign(m_keepSeparateTracks, value, &AppSettings::keepSeparateTracksChanged, SettingsKeys::keepSeparateTracks);
}

void AppSettings::setDisabledMeetingApps(const QSet<QString>& value)
{
    assign(m_disabledMeetingApps, value, &AppSettings::disabledMeetingAppsChanged, SettingsKeys::disabledMeetingApps);
}

void AppSettings::setIdentifyBrowserMeetings(bool value)
{
    assign(m_identifyBrowserMeetings, value, &AppSettings::identifyBrowserMeetingsChanged, SettingsKeys::identifyBrowserMeetings);
}

void AppSettings::setNameRecordingsAfterEvents(bool value)
{
    assign(m_nameRecordingsAfterEvents, value, &AppSettings::nameRecordingsAfterEventsChanged, SettingsKeys::nameRecordingsAfterEvents);
}

void AppSettings::setAutoTranscribe(bool value)
{
    assign(m_autoTranscribe, value, &AppSettings::autoTranscribeChanged, SettingsKeys::autoTranscribe);
}

void AppSettings::setTranscriptionDelay(qint64 value)
{
    assign(m_transcriptionDelay, value, &AppSettings::transcriptionDelayChanged, SettingsKeys::transcriptionDelay);
}

void AppSettings::setSliceMinutes(qint64 value)
{
    assign(m_sliceMinutes, value, &AppSettings::sliceMinutesChanged, SettingsKeys::sliceMinutes);
}

void AppSettings::setAutomaticSliceLength(bool value)
{
    assign(m_automaticSliceLength, value, &AppSettings::automaticSliceLengthChanged, SettingsKeys::automaticSliceLength);
}

void AppSettings::setTranscriptionLanguages(const QString& value)
{
    assign(m_transcriptionLanguages, value, &AppSettings::transcriptionLanguagesChanged, SettingsKeys::transcriptionLanguages);
}

void AppSettings::setTranscriptionVocabulary(const QString& value)
{
    assign(m_transcriptionVocabulary, value, &AppSettings::transcriptionVocabularyChanged, SettingsKeys::transcriptionVocabulary);
}

void AppSettings::setDiarization(bool value)
{
    assign(m_diarization, value, &AppSettings::diarizationChanged, SettingsKeys::diarization);
}

void AppSettings::setWordTimestamps(bool value)
{
    assign(m_wordTimestamps, value, &AppSettings::wordTimestampsChanged, SettingsKeys::wordTimestamps);
}

void AppSettings::setAloneAtMicrophone(bool value)
{
    assign(m_aloneAtMicrophone, value, &AppSettings::aloneAtMicrophoneChanged, SettingsKeys::aloneAtMicrophone);
}

void AppSettings::setOwnName(const QString& value)
{
    assign(m_ownName, value, &AppSettings::ownNameChanged, SettingsKeys::ownName);
}

void AppSettings::setAnalysisPrompts(const QList<AnalysisPrompt>& value)
{
    assign(m_analysisPrompts, value, &AppSettings::analysisPromptsChanged, SettingsKeys::analysisPrompts);
}

void AppSettings::setCustomPrompt(const AnalysisPrompt& value)
{
    assign(m_customPrompt, value, &AppSettings::customPromptChanged, SettingsKeys::customPrompt);
}

void AppSettings::setAutoAnalysisPromptID(const std::optional<QUuid>& value)
{
    assign(m_autoAnalysisPromptID, value, &AppSettings::autoAnalysisPromptIDChanged, SettingsKeys::autoAnalysisPromptID);
}

void AppSettings::setTranscriptionModel(const ModelChoice& value)
{
    assign(m_transcriptionModel, value, &AppSettings::transcriptionModelChanged, SettingsKeys::transcriptionModel);
}

void AppSettings::setPromptModel(const ModelChoice& value)
{
    assign(m_promptModel, value, &AppSettings::promptModelChanged, SettingsKeys::promptModel);
}

void AppSettings::setPromptEffort(const std::optional<Effort>& value)
{
    assign(m_promptEffort, value, &AppSettings::promptEffortChanged, SettingsKeys::promptEffort);
}

void AppSettings::setLongestAnswer(qint64 value)
{
    assign(m_longestAnswer, value, &AppSettings::longestAnswerChanged, SettingsKeys::longestAnswer);
}

void AppSettings::setFavoriteModels(const QList<ModelChoice>& value)
{
    assign(m_favoriteModels, value, &AppSettings::favoriteModelsChanged, SettingsKeys::favoriteModels);
}

void AppSettings::setRecentModels(const QList<ModelChoice>& value)
{
    assign(m_recentModels, value, &AppSettings::recentModelsChanged, SettingsKeys::recentModels);
}

void AppSettings::setClaudePath(const QString& value)
{
    assign(m_claudePath, value, &AppSettings::claudePathChanged, SettingsKeys::claudePath);
}

void AppSettings::setOpenRouterRegion(OpenRouterAPI::Region value)
{
    assign(m_openRouterRegion, value, &AppSettings::openRouterRegionChanged, SettingsKeys::openRouterRegion);
}

void AppSettings::setAccountEmail(const std::optional<QString>& value)
{
    assign(m_accountEmail, value, &AppSettings::accountEmailChanged, SettingsKeys::accountEmail);
}

void AppSettings::setCreditOfferedTo(const std::optional<QString>& value)
{
    assign(m_creditOfferedTo, value, &AppSettings::creditOfferedToChanged, SettingsKeys::creditOfferedTo);
}

void AppSettings::setShowInMenuBar(bool value)
{
    assign(m_showInMenuBar, value, &AppSettings::showInMenuBarChanged, SettingsKeys::showInMenuBar);
}

void AppSettings::setOpenWindowAtLaunch(bool value)
{
    assign(m_openWindowAtLaunch, value, &AppSettings::openWindowAtLaunchChanged, SettingsKeys::openWindowAtLaunch);
}

void AppSettings::setCheckForUpdates(bool value)
{
    assign(m_checkForUpdates, value, &AppSettings::checkForUpdatesChanged, SettingsKeys::checkForUpdates);
}

void AppSettings::setShareUsage(bool value)
{
    assign(m_shareUsage, value, &AppSettings::shareUsageChanged, SettingsKeys::shareUsage);
}

void AppSettings::setRecordingNoticeAcknowledged(bool value)
{
    assign(m_recordingNoticeAcknowledged, value, &AppSettings::recordingNoticeAcknowledgedChanged, SettingsKeys::recordingNoticeAcknowledged);
}

void AppSettings::setShowConsentMessage(bool value)
{
    assign(m_showConsentMessage, value, &AppSettings::showConsentMessageChanged, SettingsKeys::showConsentMessage);
}

void AppSettings::setConsentMessage(const QString& value)
{
    assign(m_consentMessage, value, &AppSettings::consentMessageChanged, SettingsKeys::consentMessage);
}

void AppSettings::setAutoAnalyze(bool value)
{
    assign(m_autoAnalyze, value, &AppSettings::autoAnalyzeChanged, Keys::autoAnalyze);
    setHasChosenAutoAnalyze(true);
}

void AppSettings::setHasChosenAutoAnalyze(bool value)
{
    m_hasChosenAutoAnalyze = value;
    Q_EMIT hasChosenAutoAnalyzeChanged(m_hasChosenAutoAnalyze);
}

} // namespace pm
