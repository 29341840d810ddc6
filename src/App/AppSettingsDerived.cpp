// The values AppSettings derives from its preferences, and its two list edits.

#include "App/AppSettings.h"

#include "Detection/MeetingApp.h"
#include "Foundation/Trimming.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {

constexpr qint64 kShortestSliceMinutes = 1;
constexpr qint64 kLongestSliceMinutes = 30;
constexpr double kSecondsPerMinute = 60;
constexpr qsizetype kMostRecentModels = 10;
const QString kFallbackOwnName = QStringLiteral("Me");  // never translated

// Splits the setting at its commas and drops blank pieces: "en, de,," gives "en" and "de". An
// empty setting gives an empty list.
QStringList languageCodes(const QString& setting)
{
    QStringList codes;
    for (const QString& piece : setting.split(QLatin1Char(','))) {
        const QString code = Trimming::trimmedOfSpacesAndTabs(piece);
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

} // namespace

TranscriptionOptions AppSettings::transcriptionOptions() const
{
    TranscriptionOptions options;
    options.model = m_transcriptionModel;
    // Minutes outside 1 to 30 are brought to the nearer end before the change to seconds: 45 gives
    // 1800, 0 gives 60. With automatic length, the options keep their own default.
    if (!m_automaticSliceLength)
        options.sliceDuration = std::clamp(m_sliceMinutes, kShortestSliceMinutes, kLongestSliceMinutes) * kSecondsPerMinute;
    options.languageCodes = languageCodes(m_transcriptionLanguages);
    options.diarization = m_diarization;
    options.wordTimestamps = m_wordTimestamps;
    options.vocabulary = TranscriptionOptions::vocabularyIn(m_transcriptionVocabulary);
    return options;
}

std::optional<QString> AppSettings::ownVoiceName() const
{
    return m_aloneAtMicrophone ? std::optional(resolvedOwnName()) : std::nullopt;
}

// Takes the first name that isn't blank: the user's own, the account's, then "Me". The result is
// therefore never empty.
QString AppSettings::resolvedOwnName() const
{
    const QString own = m_ownName.trimmed();
    if (!own.isEmpty())
        return own;
    // Calling an empty function would throw, so a missing one counts as a blank name.
    const QString account = m_accountFullName ? m_accountFullName().trimmed() : QString();
    return account.isEmpty() ? kFallbackOwnName : account;
}

std::optional<AnalysisPrompt> AppSettings::autoAnalysisPrompt() const
{
    if (m_analysisPrompts.isEmpty())
        return std::nullopt;
    // An ID that matches no prompt, such as that of a deleted one, falls through to the first
    // prompt in the list.
    if (m_autoAnalysisPromptID) {
        for (const AnalysisPrompt& prompt : m_analysisPrompts) {
            if (prompt.id == *m_autoAnalysisPromptID)
                return prompt;
        }
    }
    return m_analysisPrompts.first();
}

ModelChoice AppSettings::answeringModel(const AnalysisPrompt& prompt) const
{
    return prompt.model.value_or(m_promptModel);
}

std::optional<Effort> AppSettings::effort(const AnalysisPrompt& prompt, const QList<Effort>& efforts) const
{
    // The prompt's own effort wins even when the model doesn't take it. The result is then none;
    // the setting isn't tried as a second choice.
    const std::optional<Effort> candidate = prompt.effort ? prompt.effort : m_promptEffort;
    if (!candidate || !efforts.contains(*candidate))
        return std::nullopt;
    return candidate;
}

QString AppSettings::consentMessageText() const
{
    // A message of nothing but white space counts as unwritten.
    const QString own = m_consentMessage.trimmed();
    if (!own.isEmpty())
        return own;
    return defaultConsentMessage();
}

QString AppSettings::defaultConsentMessage()
{
    return QCoreApplication::translate("AppSettings",
                                       "Heads-up: I'm recording this call and having it transcribed with Parleyminder, "
                                       "for my own notes. Tell me if you'd rather I didn't.");
}

// The disabled apps are what is stored, so an app newly added to the list starts out enabled. A
// disabled ID that matches no known app has no effect.
QSet<QString> AppSettings::enabledMeetingAppIDs() const
{
    QSet<QString> ids;
    for (const MeetingApp& app : MeetingApp::all())
        ids.insert(app.id);
    return ids.subtract(m_disabledMeetingApps);
}

void AppSettings::noteRecentModel(const ModelChoice& choice)
{
    // Starts a new list with the choice and leaves out its earlier entries: noting B in A, B, C
    // gives B, A, C. An eleventh model pushes out the last.
    QList<ModelChoice> recent{choice};
    for (const ModelChoice& earlier : m_recentModels) {
        if (earlier != choice)
            recent.append(earlier);
    }
    setRecentModels(recent.mid(0, kMostRecentModels));
}

void AppSettings::toggleFavorite(const ModelChoice& choice)
{
    // Edits a copy and assigns it through the setter, so that the change is published and stored.
    QList<ModelChoice> favorites = m_favoriteModels;
    if (!favorites.removeOne(choice))
        favorites.append(choice);
    setFavoriteModels(favorites);
}

} // namespace pm
