/*
 * Builds a two-level menu in which a prompt's submenu holds its model items, and hands the chosen
 * prompt and model to the callbacks given by the owner. It keeps references to the settings and
 * the catalog, so both must outlive it.
 */
#include "MainWindow/Answers/AskWithMenu.h"

#include "App/AppSettings.h"
#include "MainWindow/Answers/PromptModelItems.h"
#include "UI/MenuText.h"

namespace pm {

AskWithMenu::AskWithMenu(const AppSettings& settings, const ModelCatalog& catalog,
                         std::function<void(const AnalysisPrompt& prompt, const ModelChoice& model)> ask,
                         std::function<void(const AnalysisPrompt& prompt)> browse, QWidget* parent)
    : QMenu(tr("Ask With"), parent)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_ask(std::move(ask))
    , m_browse(std::move(browse))
{
    connect(this, &QMenu::aboutToShow, this, &AskWithMenu::rebuild);
    rebuild();
}

void AskWithMenu::rebuild()
{
    // Old submenus are children of this menu and survive clear(), so they are collected and
    // deleted first.
    for (QAction* action : actions()) {
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
    }
    clear();
    for (const AnalysisPrompt& prompt : m_settings.analysisPrompts()) {
        QMenu* submenu = addMenu(MenuText::literal(prompt.name));
        // The callbacks carry their own copies of the prompt and function, as the loop's prompt
        // doesn't last until an item is triggered.
        const PromptModelItems items(
            prompt, m_settings, m_catalog,
            [ask = m_ask, prompt](const ModelChoice& model) {
                if (ask)
                    ask(prompt, model);
            },
            [browse = m_browse, prompt] {
                if (browse)
                    browse(prompt);
            });
        items.addTo(*submenu);
    }
}

} // namespace pm
