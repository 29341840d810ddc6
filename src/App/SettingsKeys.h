/*
 * Holds the text under which each preference is stored, as compile-time constants, so that reading
 * and writing code share one spelling. The text, not the constant's name, identifies a stored
 * value: renaming a constant leaves the stored settings alone, while changing its text leaves the
 * value saved under the old one unread. Being inline, each constant is a single object however
 * many sources include the header. They are plain character arrays, so code that needs a QString
 * converts them first.
 */
#pragma once
// The keys of the settings in the user defaults: each preference under its property's
// own name, plus the legacy keys still read. Constants; any thread.

namespace pm::SettingsKeys {

// Every text in this list must differ from the others, or two preferences would overwrite each
// other's value.
inline constexpr char outputFolder[] = "outputFolder";
inline constexpr char microphone[] = "microphone";
inline constexpr char systemAudioSource[] = "systemAudioSource";
inline constexpr char showPanelOnMeeting[] = "showPanelOnMeeting";
inline constexpr char autoRecord[] = "autoRecord";
inline constexpr char keepSeparateTracks[] = "keepSeparateTracks";
inline constexpr char disabledMeetingApps[] = "disabledMeetingApps";
inline constexpr char identifyBrowserMeetings[] = "identifyBrowserMeetings";
inline constexpr char nameRecordingsAfterEvents[] = "nameRecordingsAfterEvents";
inline constexpr char autoTranscribe[] = "autoTranscribe";
inline constexpr char transcriptionDelay[] = "transcriptionDelay";
inline constexpr char sliceMinutes[] = "sliceMinutes";
inline constexpr char automaticSliceLength[] = "automaticSliceLength";
inline constexpr char transcriptionLanguages[] = "transcriptionLanguages";
inline constexpr char transcriptionVocabulary[] = "transcriptionVocabulary";
inline constexpr char diarization[] = "diarization";
inline constexpr char wordTimestamps[] = "wordTimestamps";
inline constexpr char aloneAtMicrophone[] = "aloneAtMicrophone";
inline constexpr char ownName[] = "ownName";
inline constexpr char analysisPrompts[] = "analysisPrompts";
inline constexpr char customPrompt[] = "customPrompt";
inline constexpr char autoAnalyze[] = "autoAnalyze";
inline constexpr char autoAnalysisPromptID[] = "autoAnalysisPromptID";
inline constexpr char transcriptionModel[] = "transcriptionModel";
// Must stay distinct from the legacy claudeModel below, so that a value stored in the older way
// can be told from a present one.
inline constexpr char promptModel[] = "promptModel";
inline constexpr char promptEffort[] = "promptEffort";
inline constexpr char longestAnswer[] = "longestAnswer";
inline constexpr char favoriteModels[] = "favoriteModels";
inline constexpr char recentModels[] = "recentModels";
inline constexpr char claudePath[] = "claudePath";
inline constexpr char openRouterRegion[] = "openRouterRegion";
inline constexpr char accountEmail[] = "accountEmail";
inline constexpr char creditOfferedTo[] = "creditOfferedTo";
inline constexpr char showInMenuBar[] = "showInMenuBar";
inline constexpr char openWindowAtLaunch[] = "openWindowAtLaunch";
inline constexpr char checkForUpdates[] = "checkForUpdates";
inline constexpr char shareUsage[] = "shareUsage";
inline constexpr char recordingNoticeAcknowledged[] = "recordingNoticeAcknowledged";
inline constexpr char showConsentMessage[] = "showConsentMessage";
inline constexpr char consentMessage[] = "consentMessage";

// Legacy keys: the prompt model before model choices, and the former gateway address.
inline constexpr char claudeModel[] = "claudeModel";
// Kept for values that are already stored; a new preference shouldn't reuse this text, as it could
// meet an old value there.
inline constexpr char gatewayURL[] = "gatewayURL";

} // namespace pm::SettingsKeys
