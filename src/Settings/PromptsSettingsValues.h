#pragma once
// Everything the Prompts tab shows, computed from the settings, the catalog and the editor's
// state: the menus with their entries and chosen entry, which rows are there, the selected
// prompt's name and text, the clash warning and the footers. A plain value; main thread.

#include "Models/Effort.h"

#include <QList>
#include <QLocale>
#include <QStringList>
#include <optional>

namespace pm {

class AppSettings;
class ModelCatalog;
class PromptEditor;

struct PromptsSettingsValues {
    // A pop-up menu's entries and the chosen one (-1: none).
    struct Menu {
        QStringList titles;
        int current = -1;
        bool operator==(const Menu&) const = default;
    };

    bool showsEffort = false;
    Menu effort;
    QList<std::optional<Effort>> efforts;  // behind the effort menu's entries
    bool showsLongestAnswer = false;
    Menu longestAnswer;
    QList<qint64> longestAnswers;
    QString answerFooter;

    QString autoAnalyzeTitle;
    bool autoAnalyze = false;
    Menu autoPrompt;

    Menu prompt;
    bool hasSelection = false;
    bool canDelete = false;
    QString name;
    QString text;
    bool hasDuplicateNames = false;
    bool showsPromptEffort = false;
    Menu promptEffort;
    QList<std::optional<Effort>> promptEfforts;
    QString placeholdersFooter;

    static PromptsSettingsValues of(const AppSettings& settings, const ModelCatalog& catalog,
                                    const PromptEditor& editor, const QLocale& locale);

    bool operator==(const PromptsSettingsValues&) const = default;
};

} // namespace pm
