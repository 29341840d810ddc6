#pragma once
// The one settings object: one published property per preference, read from the
// user-defaults suite it is given and written back under the property's own name on
// every assignment; plus the values derived from the preferences. Main thread.
// The stored preferences are the rows of PM_STORED_PREFERENCES (SettingsKeys.h): moc needs
// each property and signal declared in the class, so the rows are expanded here.

#include "Analysis/AnalysisPrompt.h"
#include "App/SystemAudioSource.h"
#include "Core/SettingsKeys.h"
#include "Models/Effort.h"
#include "Models/ModelChoice.h"
#include "Models/OpenRouterAPI.h"
#include "Platform/UserDefaults.h"
#include "Transcription/TranscriptionOptions.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

// Expansions of one row of PM_STORED_PREFERENCES, for the class below only.
#define PM_PREFERENCE_PROPERTY(Type, name, setter, ...) \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)
#define PM_PREFERENCE_ACCESSORS(Type, name, setter, ...) \
    const Type& name() const { return m_##name; }         \
    void setter(const Type& value);
#define PM_PREFERENCE_SIGNAL(Type, name, ...) void name##Changed(const Type& value);
#define PM_PREFERENCE_MEMBER(Type, name, ...) Type m_##name;

namespace pm {

class AppSettings : public QObject {
    Q_OBJECT
    PM_STORED_PREFERENCES(PM_PREFERENCE_PROPERTY)
    // Not stored: true once any value is stored under "autoAnalyze".
    Q_PROPERTY(bool hasChosenAutoAnalyze READ hasChosenAutoAnalyze WRITE setHasChosenAutoAnalyze NOTIFY hasChosenAutoAnalyzeChanged)

public:
    // The full name of the computer's account, as the system gives it.
    static QString systemAccountFullName();

    // Reads every preference from the suite; writes back only the two model choices
    // when the suite holds no readable one.
    explicit AppSettings(std::shared_ptr<UserDefaults> defaults,
                         std::function<QString()> accountFullName = systemAccountFullName,
                         QObject* parent = nullptr);

    PM_STORED_PREFERENCES(PM_PREFERENCE_ACCESSORS)
    bool hasChosenAutoAnalyze() const { return m_hasChosenAutoAnalyze; }
    void setHasChosenAutoAnalyze(bool value);

    // Whether the suite holds a value under the key, stored by this run or an earlier one.
    bool isStored(const QString& key) const;

    // The legacy gateway address, once: the key is removed in every case.
    std::optional<QString> takeFormerServer();

    // Derived values, computed from the preferences on every call.
    TranscriptionOptions transcriptionOptions() const;
    // The name for the user's lines while the user is alone at the microphone; none otherwise.
    std::optional<QString> ownVoiceName() const;
    QString resolvedOwnName() const;
    std::optional<AnalysisPrompt> autoAnalysisPrompt() const;
    // The model the prompt runs with: its own, else the setting.
    ModelChoice answeringModel(const AnalysisPrompt& prompt) const;
    // The prompt's own effort, else the setting; none unless the model takes it.
    std::optional<Effort> effort(const AnalysisPrompt& prompt, const QList<Effort>& efforts) const;
    QString consentMessageText() const;
    // What the message to the others says when the user wrote none.
    static QString defaultConsentMessage();
    QSet<QString> enabledMeetingAppIDs() const;

    // The choice moves to the front of the recent models, ten at most.
    void noteRecentModel(const ModelChoice& choice);
    // Removes the first equal favourite, or appends the choice.
    void toggleFavorite(const ModelChoice& choice);

Q_SIGNALS:
    // Any preference was assigned, after that preference's own signal: for views whose every
    // value is a function of the settings.
    void changed();
    PM_STORED_PREFERENCES(PM_PREFERENCE_SIGNAL)
    void hasChosenAutoAnalyzeChanged(bool value);

private:
    void read();
    void writeBackModelChoices();
    // The legacy "claudeModel" as a Claude Code choice, else Claude Code's "sonnet".
    ModelChoice legacyPromptModel() const;

    // The value stored under the key; the fallback when there is none, it can't be read,
    // or it is one that reads as the fallback.
    template <typename T, typename Fallback, typename ReadsAsFallback>
    T stored(const char* key, const Fallback& fallback, ReadsAsFallback readsAsFallback) const;
    bool nothingStoredUnder(const char* key) const;

    // Publishes the value, then stores it under the key.
    template <typename T>
    void assign(T& field, const T& value, void (AppSettings::*propertyChanged)(const T&), const char* key);

    PM_STORED_PREFERENCES(PM_PREFERENCE_MEMBER)
    bool m_hasChosenAutoAnalyze = false;
    std::shared_ptr<UserDefaults> m_defaults;
    std::function<QString()> m_accountFullName;
};

} // namespace pm

#undef PM_PREFERENCE_PROPERTY
#undef PM_PREFERENCE_ACCESSORS
#undef PM_PREFERENCE_SIGNAL
#undef PM_PREFERENCE_MEMBER
