#pragma once
// The Prompts tab's model-dependent choices and texts: which efforts a model takes and the
// entries of an effort menu, the default entry's title, whether any model in use takes an
// effort or a longest answer, the longest-answer entries, the footers and the model that
// automatic analysis uses. Computed afresh from the settings and the catalog on every call.
// Main thread.

#include "Models/Effort.h"
#include "Models/ModelChoice.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace pm {

class AppSettings;
class ModelCatalog;

class PromptChoices {
public:
    // One entry of an effort menu; none stands for the default.
    struct EffortEntry {
        std::optional<Effort> effort;
        QString title;
        bool operator==(const EffortEntry&) const = default;
    };

    static constexpr qint64 kLongestAnswers[] = {4000, 8000, 16000, 32000, 64000};

    PromptChoices(const AppSettings& settings, const ModelCatalog& catalog);

    QString displayName(const ModelChoice& model) const;
    // The catalog's efforts for the model; for a model it doesn't list, Claude Code's fallback.
    QList<Effort> efforts(const ModelChoice& model) const;
    // One entry per effort, then the stored one when the model doesn't take it.
    QList<EffortEntry> effortChoices(const QList<Effort>& efforts, const std::optional<Effort>& including,
                                     const ModelChoice& model) const;
    QString defaultEffortTitle(const ModelChoice& model, const std::optional<Effort>& inherited) const;
    // The default entry, then the effort choices; the prompt's own menu inherits the tab's effort.
    QList<EffortEntry> effortMenu(const ModelChoice& model, const std::optional<Effort>& stored,
                                  const std::optional<Effort>& inherited) const;

    // The default prompt model, then each stored prompt's own model.
    QList<ModelChoice> modelsInUse() const;
    bool takesEffort() const;
    bool takesLongestAnswer() const;
    // The fixed sizes, with the stored one among them.
    QList<qint64> longestAnswerChoices() const;
    static QString longestAnswerTitle(qint64 tokens, const QLocale& locale = QLocale());

    QString answerFooter() const;
    static QString placeholdersFooter();
    // The automatic prompt's own model, else the default prompt model.
    ModelChoice autoAnalysisModel() const;
    QString autoAnalyzeTitle() const;

private:
    const AppSettings& m_settings;
    const ModelCatalog& m_catalog;
};

} // namespace pm
