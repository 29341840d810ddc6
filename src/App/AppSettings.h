#pragma once
// The one settings object: one published property per preference, read from the
// user-defaults suite it is given and written back under the property's own name on
// every assignment; plus the values derived from the preferences. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "App/SystemAudioSource.h"
#include "Models/Effort.h"
#include "Models/ModelChoice.h"
#include "Models/OpenRouterAPI.h"
#include "Platform/UserDefaults.h"
#include "Recording/MicrophoneActivity.h"
#include "Transcription/OwnVoice.h"
#include "Transcription/TranscriptionOptions.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString outputFolder READ outputFolder WRITE setOutputFolder NOTIFY outputFolderChanged)
    Q_PROPERTY(QString microphone READ microphone WRITE setMicrophone NOTIFY microphoneChanged)
    Q_PROPERTY(SystemAudioSource systemAudioSource READ systemAudioSource WRITE setSystemAudioSource NOTIFY systemAudioSourceChanged)
    Q_PROPERTY(bool showPanelOnMeeting READ showPanelOnMeeting WRITE setShowPanelOnMeeting NOTIFY showPanelOnMeetingChanged)
    Q_PROPERTY(bool autoRecord READ autoRecord WRITE setAutoRecord NOTIFY autoRecordChanged)
    Q_PROPERTY(bool keepSeparateTracks READ keepSeparateTracks WRITE setKeepSeparateTracks NOTIFY keepSeparateTracksChanged)
    Q_PROPERTY(QSet<QString> disabledMeetingApps READ disabledMeetingApps WRITE setDisabledMeetingApps NOTIFY disabledMeetingAppsChanged)
    Q_PROPERTY(bool identifyBrowserMeetings READ identifyBrowserMeetings WRITE setIdentifyBrowserMeetings NOTIFY identifyBrowserMeetingsChanged)
    Q_PROPERTY(bool nameRecordingsAfterEvents READ nameRecordingsAfterEvents WRITE setNameRecordingsAfterEvents NOTIFY nameRecordingsAfterEventsChanged)
    Q_PROPERTY(bool autoTranscribe READ autoTranscribe WRITE setAutoTranscribe NOTIFY autoTranscribeChanged)
    Q_PROPERTY(qint64 transcriptionDelay READ transcriptionDelay WRITE setTranscriptionDelay NOTIFY transcriptionDelayChanged)
    Q_PROPERTY(qint64 sliceMinutes READ sliceMinutes WRITE setSliceMinutes NOTIFY sliceMinutesChanged)
    Q_PROPERTY(bool automaticSliceLength READ automaticSliceLength WRITE setAutomaticSliceLength NOTIFY automaticSliceLengthChanged)
    Q_PROPERTY(QString transcriptionLanguages READ transcriptionLanguages WRITE setTranscriptionLanguages NOTIFY transcriptionLanguagesChanged)
    Q_PROPERTY(QString transcriptionVocabulary READ transcriptionVocabulary WRITE setTranscriptionVocabulary NOTIFY transcriptionVocabularyChanged)
    Q_PROPERTY(bool diarization READ diarization WRITE setDiarization NOTIFY diarizationChanged)
    Q_PROPERTY(bool wordTimestamps READ wordTimestamps WRITE setWordTimestamps NOTIFY wordTimestampsChanged)
    Q_PROPERTY(bool aloneAtMicrophone READ aloneAtMicrophone WRITE setAloneAtMicrophone NOTIFY aloneAtMicrophoneChanged)
    Q_PROPERTY(QString ownName READ ownName WRITE setOwnName NOTIFY ownNameChanged)
    Q_PROPERTY(QList<AnalysisPrompt> analysisPrompts READ analysisPrompts WRITE setAnalysisPrompts NOTIFY analysisPromptsChanged)
    Q_PROPERTY(AnalysisPrompt customPrompt READ customPrompt WRITE setCustomPrompt NOTIFY customPromptChanged)
    Q_PROPERTY(bool autoAnalyze READ autoAnalyze WRITE setAutoAnalyze NOTIFY autoAnalyzeChanged)
    Q_PROPERTY(bool hasChosenAutoAnalyze READ hasChosenAutoAnalyze WRITE setHasChosenAutoAnalyze NOTIFY hasChosenAutoAnalyzeChanged)
    Q_PROPERTY(std::optional<QUuid> autoAnalysisPromptID READ autoAnalysisPromptID WRITE setAutoAnalysisPromptID NOTIFY autoAnalysisPromptIDChanged)
    Q_PROPERTY(ModelChoice transcriptionModel READ transcriptionModel WRITE setTranscriptionModel NOTIFY transcriptionModelChanged)
    Q_PROPERTY(ModelChoice promptModel READ promptModel WRITE setPromptModel NOTIFY promptModelChanged)
    Q_PROPERTY(std::optional<Effort> promptEffort READ promptEffort WRITE setPromptEffort NOTIFY promptEffortChanged)
    Q_PROPERTY(qint64 longestAnswer READ longestAnswer WRITE setLongestAnswer NOTIFY longestAnswerChanged)
    Q_PROPERTY(QList<ModelChoice> favoriteModels READ favoriteModels WRITE setFavoriteModels NOTIFY favoriteModelsChanged)
    Q_PROPERTY(QList<ModelChoice> recentModels READ recentModels WRITE setRecentModels NOTIFY recentModelsChanged)
    Q_PROPERTY(QString claudePath READ claudePath WRITE setClaudePath NOTIFY claudePathChanged)
    Q_PROPERTY(OpenRouterAPI::Region openRouterRegion READ openRouterRegion WRITE setOpenRouterRegion NOTIFY openRouterRegionChanged)
    Q_PROPERTY(std::optional<QString> accountEmail READ accountEmail WRITE setAccountEmail NOTIFY accountEmailChanged)
    Q_PROPERTY(std::optional<QString> creditOfferedTo READ creditOfferedTo WRITE setCreditOfferedTo NOTIFY creditOfferedToChanged)
    Q_PROPERTY(bool showInMenuBar READ showInMenuBar WRITE setShowInMenuBar NOTIFY showInMenuBarChanged)
    Q_PROPERTY(bool openWindowAtLaunch READ openWindowAtLaunch WRITE setOpenWindowAtLaunch NOTIFY openWindowAtLaunchChanged)
    Q_PROPERTY(bool checkForUpdates READ checkForUpdates WRITE setCheckForUpdates NOTIFY checkForUpdatesChanged)
    Q_PROPERTY(bool shareUsage READ shareUsage WRITE setShareUsage NOTIFY shareUsageChanged)
    Q_PROPERTY(bool recordingNoticeAcknowledged READ recordingNoticeAcknowledged WRITE setRecordingNoticeAcknowledged NOTIFY recordingNoticeAcknowledgedChanged)
    Q_PROPERTY(bool showConsentMessage READ showConsentMessage WRITE setShowConsentMessage NOTIFY showConsentMessageChanged)
    Q_PROPERTY(QString consentMessage READ consentMessage WRITE setConsentMessage NOTIFY consentMessageChanged)

public:
    // The full name of the computer's account, as the system gives it.
    static QString systemAccountFullName();

    // Reads every preference from the suite; writes back only the two model choices
    // when the suite holds no readable one.
    explicit AppSettings(std::shared_ptr<UserDefaults> defaults,
                         std::function<QString()> accountFullName = systemAccountFullName,
                         QObject* parent = nullptr);

    const QString& outputFolder() const { return m_outputFolder; }
    const QString& microphone() const { return m_microphone; }
    SystemAudioSource systemAudioSource() const { return m_systemAudioSource; }
    bool showPanelOnMeeting() const { return m_showPanelOnMeeting; }
    bool autoRecord() const { return m_autoRecord; }
    bool keepSeparateTracks() const { return m_keepSeparateTracks; }
    const QSet<QString>& disabledMeetingApps() const { return m_disabledMeetingApps; }
    bool identifyBrowserMeetings() const { return m_identifyBrowserMeetings; }
    bool nameRecordingsAfterEvents() const { return m_nameRecordingsAfterEvents; }
    bool autoTranscribe() const { return m_autoTranscribe; }
    qint64 transcriptionDelay() const { return m_transcriptionDelay; }
    qint64 sliceMinutes() const { return m_sliceMinutes; }
    bool automaticSliceLength() const { return m_automaticSliceLength; }
    const QString& transcriptionLanguages() const { return m_transcriptionLanguages; }
    const QString& transcriptionVocabulary() const { return m_transcriptionVocabulary; }
    bool diarization() const { return m_diarization; }
    bool wordTimestamps() const { return m_wordTimestamps; }
    bool aloneAtMicrophone() const { return m_aloneAtMicrophone; }
    const QString& ownName() const { return m_ownName; }
    const QList<AnalysisPrompt>& analysisPrompts() const { return m_analysisPrompts; }
    const AnalysisPrompt& customPrompt() const { return m_customPrompt; }
    bool autoAnalyze() const { return m_autoAnalyze; }
    bool hasChosenAutoAnalyze() const { return m_hasChosenAutoAnalyze; }
    const std::optional<QUuid>& autoAnalysisPromptID() const { return m_autoAnalysisPromptID; }
    const ModelChoice& transcriptionModel() const { return m_transcriptionModel; }
    const ModelChoice& promptModel() const { return m_promptModel; }
    const std::optional<Effort>& promptEffort() const { return m_promptEffort; }
    qint64 longestAnswer() const { return m_longestAnswer; }
    const QList<ModelChoice>& favoriteModels() const { return m_favoriteModels; }
    const QList<ModelChoice>& recentModels() const { return m_recentModels; }
    const QString& claudePath() const { return m_claudePath; }
    OpenRouterAPI::Region openRouterRegion() const { return m_openRouterRegion; }
    const std::optional<QString>& accountEmail() const { return m_accountEmail; }
    const std::optional<QString>& creditOfferedTo() const { return m_creditOfferedTo; }
    bool showInMenuBar() const { return m_showInMenuBar; }
    bool openWindowAtLaunch() const { return m_openWindowAtLaunch; }
    bool checkForUpdates() const { return m_checkForUpdates; }
    bool shareUsage() const { return m_shareUsage; }
    bool recordingNoticeAcknowledged() const { return m_recordingNoticeAcknowledged; }
    bool showConsentMessage() const { return m_showConsentMessage; }
    const QString& consentMessage() const { return m_consentMessage; }

    void setOutputFolder(const QString& value);
    void setMicrophone(const QString& value);
    void setSystemAudioSource(SystemAudioSource value);
    void setShowPanelOnMeeting(bool value);
    void setAutoRecord(bool value);
    void setKeepSeparateTracks(bool value);
    void setDisabledMeetingApps(const QSet<QString>& value);
    void setIdentifyBrowserMeetings(bool value);
    void setNameRecordingsAfterEvents(bool value);
    void setAutoTranscribe(bool value);
    void setTranscriptionDelay(qint64 value);
    void setSliceMinutes(qint64 value);
    void setAutomaticSliceLength(bool value);
    void setTranscriptionLanguages(const QString& value);
    void setTranscriptionVocabulary(const QString& value);
    void setDiarization(bool value);
    void setWordTimestamps(bool value);
    void setAloneAtMicrophone(bool value);
    void setOwnName(const QString& value);
    void setAnalysisPrompts(const QList<AnalysisPrompt>& value);
    void setCustomPrompt(const AnalysisPrompt& value);
    void setAutoAnalyze(bool value);
    void setHasChosenAutoAnalyze(bool value);
    void setAutoAnalysisPromptID(const std::optional<QUuid>& value);
    void setTranscriptionModel(const ModelChoice& value);
    void setPromptModel(const ModelChoice& value);
    void setPromptEffort(const std::optional<Effort>& value);
    void setLongestAnswer(qint64 value);
    void setFavoriteModels(const QList<ModelChoice>& value);
    void setRecentModels(const QList<ModelChoice>& value);
    void setClaudePath(const QString& value);
    void setOpenRouterRegion(OpenRouterAPI::Region value);
    void setAccountEmail(const std::optional<QString>& value);
    void setCreditOfferedTo(const std::optional<QString>& value);
    void setShowInMenuBar(bool value);
    void setOpenWindowAtLaunch(bool value);
    void setCheckForUpdates(bool value);
    void setShareUsage(bool value);
    void setRecordingNoticeAcknowledged(bool value);
    void setShowConsentMessage(bool value);
    void setConsentMessage(const QString& value);

    // The legacy gateway address, once: the key is removed in every case.
    std::optional<QString> takeFormerServer();

    // Derived values, computed from the preferences on every call.
    TranscriptionOptions transcriptionOptions() const;
    std::optional<OwnVoice> ownVoice(const std::optional<MicrophoneActivity>& activity) const;
    QString resolvedOwnName() const;
    std::optional<AnalysisPrompt> autoAnalysisPrompt() const;
    // The prompt's own effort, else the setting; none unless the model takes it.
    std::optional<Effort> effort(const AnalysisPrompt& prompt, const QList<Effort>& efforts) const;
    QString consentMessageText() const;
    QSet<QString> enabledMeetingAppIDs() const;

    // The choice moves to the front of the recent models, ten at most.
    void noteRecentModel(const ModelChoice& choice);
    // Removes the first equal favourite, or appends the choice.
    void toggleFavorite(const ModelChoice& choice);

Q_SIGNALS:
    void outputFolderChanged(const QString& value);
    void microphoneChanged(const QString& value);
    void systemAudioSourceChanged(SystemAudioSource value);
    void showPanelOnMeetingChanged(bool value);
    void autoRecordChanged(bool value);
    void keepSeparateTracksChanged(bool value);
    void disabledMeetingAppsChanged(const QSet<QString>& value);
    void identifyBrowserMeetingsChanged(bool value);
    void nameRecordingsAfterEventsChanged(bool value);
    void autoTranscribeChanged(bool value);
    void transcriptionDelayChanged(qint64 value);
    void sliceMinutesChanged(qint64 value);
    void automaticSliceLengthChanged(bool value);
    void transcriptionLanguagesChanged(const QString& value);
    void transcriptionVocabularyChanged(const QString& value);
    void diarizationChanged(bool value);
    void wordTimestampsChanged(bool value);
    void aloneAtMicrophoneChanged(bool value);
    void ownNameChanged(const QString& value);
    void analysisPromptsChanged(const QList<AnalysisPrompt>& value);
    void customPromptChanged(const AnalysisPrompt& value);
    void autoAnalyzeChanged(bool value);
    void hasChosenAutoAnalyzeChanged(bool value);
    void autoAnalysisPromptIDChanged(const std::optional<QUuid>& value);
    void transcriptionModelChanged(const ModelChoice& value);
    void promptModelChanged(const ModelChoice& value);
    void promptEffortChanged(const std::optional<Effort>& value);
    void longestAnswerChanged(qint64 value);
    void favoriteModelsChanged(const QList<ModelChoice>& value);
    void recentModelsChanged(const QList<ModelChoice>& value);
    void claudePathChanged(const QString& value);
    void openRouterRegionChanged(OpenRouterAPI::Region value);
    void accountEmailChanged(const std::optional<QString>& value);
    void creditOfferedToChanged(const std::optional<QString>& value);
    void showInMenuBarChanged(bool value);
    void openWindowAtLaunchChanged(bool value);
    void checkForUpdatesChanged(bool value);
    void shareUsageChanged(bool value);
    void recordingNoticeAcknowledgedChanged(bool value);
    void showConsentMessageChanged(bool value);
    void consentMessageChanged(const QString& value);

private:
    void read();
    void writeBackModelChoices();
    // The legacy "claudeModel" as a Claude Code choice, else Claude Code's "sonnet".
    ModelChoice legacyPromptModel() const;

    template <typename T, typename Signal>
    void assign(T& field, const T& value, Signal changed, const char* key);

    void store(const char* key, bool value);
    void store(const char* key, qint64 value);
    void store(const char* key, const QString& value);
    void store(const char* key, SystemAudioSource value);
    void store(const char* key, OpenRouterAPI::Region value);
    void store(const char* key, const std::optional<Effort>& value);
    template <typename T>
    void store(const char* key, const T& value);

    QString m_outputFolder;
    QString m_microphone;
    SystemAudioSource m_systemAudioSource;
    bool m_showPanelOnMeeting;
    bool m_autoRecord;
    bool m_keepSeparateTracks;
    QSet<QString> m_disabledMeetingApps;
    bool m_identifyBrowserMeetings;
    bool m_nameRecordingsAfterEvents;
    bool m_autoTranscribe;
    qint64 m_transcriptionDelay;
    qint64 m_sliceMinutes;
    bool m_automaticSliceLength;
    QString m_transcriptionLanguages;
    QString m_transcriptionVocabulary;
    bool m_diarization;
    bool m_wordTimestamps;
    bool m_aloneAtMicrophone;
    QString m_ownName;
    QList<AnalysisPrompt> m_analysisPrompts;
    AnalysisPrompt m_customPrompt;
    bool m_autoAnalyze;
    bool m_hasChosenAutoAnalyze;
    std::optional<QUuid> m_autoAnalysisPromptID;
    ModelChoice m_transcriptionModel;
    ModelChoice m_promptModel;
    std::optional<Effort> m_promptEffort;
    qint64 m_longestAnswer;
    QList<ModelChoice> m_favoriteModels;
    QList<ModelChoice> m_recentModels;
    QString m_claudePath;
    OpenRouterAPI::Region m_openRouterRegion;
    std::optional<QString> m_accountEmail;
    std::optional<QString> m_creditOfferedTo;
    bool m_showInMenuBar;
    bool m_openWindowAtLaunch;
    bool m_checkForUpdates;
    bool m_shareUsage;
    bool m_recordingNoticeAcknowledged;
    bool m_showConsentMessage;
    QString m_consentMessage;
    std::shared_ptr<UserDefaults> m_defaults;
    std::function<QString()> m_accountFullName;
};

} // namespace pm
