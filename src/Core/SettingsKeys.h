#pragma once
// Every key of the user defaults, in one table: the preferences, one row each; the values that
// other parts keep there; and the legacy keys still read. The stored files depend on each key's
// text as it is. Constants; any thread.
//
// A row: the type; the name, which is the property's and also the key in the suite; the
// setter; the value that a missing or unreadable entry gives; and which stored values read
// as that value too (legacy forms). The stored form follows from the type (SettingsStorage).
// AppSettings expands the rows into its properties, accessors, signals and members; the last
// two columns are only expanded in AppSettings.cpp, which defines the names they use. The rows
// name types of the folders above; only AppSettings, which includes those, expands the types.
#define PM_STORED_PREFERENCES(X)                                                                                       \
    X(QString, outputFolder, setOutputFolder, Paths::defaultRecordingsFolder(), never)                                 \
    X(QString, microphone, setMicrophone, QStringLiteral("auto:meeting-app"), isLegacyAutoTeams)                       \
    X(SystemAudioSource, systemAudioSource, setSystemAudioSource, SystemAudioSource::allApps, never)                   \
    X(bool, showPanelOnMeeting, setShowPanelOnMeeting, true, never)                                                    \
    X(bool, autoRecord, setAutoRecord, false, never)                                                                   \
    X(bool, keepSeparateTracks, setKeepSeparateTracks, false, never)                                                   \
    X(QSet<QString>, disabledMeetingApps, setDisabledMeetingApps, QSet<QString>(), never)                              \
    X(bool, identifyBrowserMeetings, setIdentifyBrowserMeetings, true, never)                                          \
    X(bool, nameRecordingsAfterEvents, setNameRecordingsAfterEvents, true, never)                                      \
    X(bool, autoTranscribe, setAutoTranscribe, true, never)                                                            \
    X(qint64, transcriptionDelay, setTranscriptionDelay, 60, never)                                                    \
    X(qint64, sliceMinutes, setSliceMinutes, 4, never)                                                                 \
    X(bool, automaticSliceLength, setAutomaticSliceLength, nothingStoredUnder(SettingsKeys::sliceMinutes), never)      \
    X(QString, transcriptionLanguages, setTranscriptionLanguages, QString(), never)                                    \
    X(QString, transcriptionVocabulary, setTranscriptionVocabulary, QString(), never)                                  \
    X(bool, diarization, setDiarization, true, never)                                                                  \
    X(bool, wordTimestamps, setWordTimestamps, true, never)                                                            \
    X(bool, aloneAtMicrophone, setAloneAtMicrophone, true, never)                                                      \
    X(QString, ownName, setOwnName, QString(), never)                                                                  \
    X(QList<AnalysisPrompt>, analysisPrompts, setAnalysisPrompts, AnalysisPrompt::defaults(), isEmptyList)             \
    X(AnalysisPrompt, customPrompt, setCustomPrompt, AnalysisPrompt::custom(), never)                                  \
    X(bool, autoAnalyze, setAutoAnalyze, false, never)                                                                 \
    X(std::optional<QUuid>, autoAnalysisPromptID, setAutoAnalysisPromptID, std::nullopt, never)                        \
    X(ModelChoice, transcriptionModel, setTranscriptionModel,                                                          \
      (ModelChoice{Route::gemini, QStringLiteral("gemini-3.5-transcribe")}), never)                                    \
    X(ModelChoice, promptModel, setPromptModel, legacyPromptModel(), never)                                            \
    X(std::optional<Effort>, promptEffort, setPromptEffort, std::nullopt, never)                                       \
    X(qint64, longestAnswer, setLongestAnswer, 16000, isBelowOne)                                                      \
    X(QList<ModelChoice>, favoriteModels, setFavoriteModels, QList<ModelChoice>(), never)                              \
    X(QList<ModelChoice>, recentModels, setRecentModels, QList<ModelChoice>(), never)                                  \
    X(QString, claudePath, setClaudePath, QString(), never)                                                            \
    X(OpenRouterAPI::Region, openRouterRegion, setOpenRouterRegion, OpenRouterAPI::Region::global, never)              \
    X(std::optional<QString>, accountEmail, setAccountEmail, std::nullopt, never)                                      \
    X(std::optional<QString>, creditOfferedTo, setCreditOfferedTo, std::nullopt, never)                                \
    X(bool, showInMenuBar, setShowInMenuBar, true, never)                                                              \
    X(bool, openWindowAtLaunch, setOpenWindowAtLaunch, true, never)                                                    \
    X(bool, checkForUpdates, setCheckForUpdates, true, never)                                                          \
    X(bool, shareUsage, setShareUsage, true, never)                                                                    \
    X(bool, recordingNoticeAcknowledged, setRecordingNoticeAcknowledged, false, never)                                 \
    X(bool, showConsentMessage, setShowConsentMessage, true, never)                                                    \
    X(QString, consentMessage, setConsentMessage, QString(), never)

namespace pm::SettingsKeys {

#define PM_SETTINGS_KEY(Type, name, ...) inline constexpr char name[] = #name;
PM_STORED_PREFERENCES(PM_SETTINGS_KEY)
#undef PM_SETTINGS_KEY

// Kept by their own parts: the usage reports' install id, the speech options the providers
// refused, the update check's last date and the version updated from, the names lately given to
// speakers, the settings tab last shown, the recording the main window showed, and whether
// recordings were ever imported.
inline constexpr char usageInstallID[] = "usageInstallID";
inline constexpr char refusedSpeechOptions[] = "refusedSpeechOptions";
inline constexpr char lastUpdateCheck[] = "lastUpdateCheck";
inline constexpr char updatedFromVersion[] = "updatedFromVersion";
inline constexpr char recentSpeakerNames[] = "recentSpeakerNames";
inline constexpr char settingsTab[] = "settingsTab";
inline constexpr char mainWindowRecording[] = "mainWindowRecording";
inline constexpr char hasImportedRecordings[] = "hasImportedRecordings";

// The windows' frames, each under its window's name.
inline constexpr char mainWindowFrame[] = "MainWindow";
inline constexpr char activityWindowFrame[] = "ActivityWindow";
inline constexpr char recorderPanelFrame[] = "RecorderPanel";

// Legacy keys: the prompt model before model choices, and the former gateway address.
inline constexpr char claudeModel[] = "claudeModel";
inline constexpr char gatewayURL[] = "gatewayURL";

} // namespace pm::SettingsKeys
