#pragma once
// What the Prompts tab's checks share: settings in a suite of their own, a catalog over list
// files written at test time (one OpenRouter model that reasons at low or medium effort), the
// tab's editor and an undo manager; prompts made by name. Header-only; the test thread.

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "Platform/UndoManager.h"
#include "Settings/PromptEditor.h"

#include <QStringList>

namespace pm::test {

inline const ModelChoice kUnlistedClaudeCode{Route::claudeCode, QStringLiteral("claude-private-9")};
inline const ModelChoice kThinker{Route::openRouter, QStringLiteral("acme/thinker")};

struct PromptsRig {
    OfflineCatalog lists;
    ModelCatalog* catalog = nullptr;
    AppSettings settings{freshSuite(), noAccountName};
    PromptEditor editor;
    UndoManager undo;
    // The editor whose selection the checks read: a tab's own once there is one.
    const PromptEditor* selecting = &editor;

    PromptsRig()
    {
        lists.write(ModelCatalogStore::File::models(OpenRouterAPI::ModelList::text, OpenRouterAPI::Region::global),
                    R"({"data":[{"id":"acme/thinker","name":"Acme: Thinker","architecture":{"output_modalities":["text"]},)"
                    R"("reasoning":{"supported_efforts":["low","medium"],"default_effort":"medium"}}]})");
        catalog = &lists.make();
    }

    static AnalysisPrompt prompt(const QString& name)
    {
        AnalysisPrompt made;
        made.name = name;
        made.text = name + QStringLiteral(" text");
        return made;
    }
    void store(const QStringList& names)
    {
        QList<AnalysisPrompt> prompts;
        for (const QString& name : names)
            prompts.append(prompt(name));
        settings.setAnalysisPrompts(prompts);
    }
    QStringList names() const
    {
        QStringList found;
        for (const AnalysisPrompt& prompt : settings.analysisPrompts())
            found.append(prompt.name);
        return found;
    }
    QUuid idOf(const QString& name) const
    {
        for (const AnalysisPrompt& prompt : settings.analysisPrompts()) {
            if (prompt.name == name)
                return prompt.id;
        }
        return {};
    }
    std::optional<QString> selectedName() const
    {
        for (const AnalysisPrompt& prompt : settings.analysisPrompts()) {
            if (selecting->selection() == prompt.id)
                return prompt.name;
        }
        return std::nullopt;
    }
};

} // namespace pm::test
