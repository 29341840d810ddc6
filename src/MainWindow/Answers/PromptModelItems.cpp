/*
 * Turns the model choices for one prompt into menu actions that call back into the caller. The
 * catalog ranks and names the choices from the settings as they stand at the call, so a menu
 * filled earlier doesn't follow later changes. Picking an item runs the ask callback, or browse
 * for the last one.
 */
#include "MainWindow/Answers/PromptModelItems.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "UI/MenuText.h"

#include <QCoreApplication>
#include <QMenu>

namespace pm {

PromptModelItems::PromptModelItems(AnalysisPrompt prompt, const AppSettings& settings, const ModelCatalog& catalog,
                                   std::function<void(const ModelChoice& model)> ask, std::function<void()> browse)
    : m_prompt(std::move(prompt))
    , m_settings(settings)
    , m_catalog(catalog)
    , m_ask(std::move(ask))
    , m_browse(std::move(browse))
{
}

QList<ModelChoice> PromptModelItems::choices() const
{
    return m_catalog.menuChoices(Capability::prompts, m_settings.answeringModel(m_prompt),
                                 m_settings.favoriteModels(), m_settings.recentModels());
}

void PromptModelItems::addTo(QMenu& menu) const
{
    const QList<ModelChoice> all = choices();
    for (const ModelChoice& choice : all) {
        QAction* action = menu.addAction(MenuText::literal(m_catalog.menuTitle(choice, Capability::prompts, all)));
        // The callback and the choice are captured by value, so an action still works after this
        // object is gone; the menu as context ends the connection with it.
        QObject::connect(action, &QAction::triggered, &menu, [ask = m_ask, choice] {
            if (ask)
                ask(choice);
        });
    }
    menu.addSeparator();
    QAction* browse = menu.addAction(QCoreApplication::translate("PromptModelItems", "Browse All Models…"));
    QObject::connect(browse, &QAction::triggered, &menu, [browse = m_browse] {
        if (browse)
            browse();
    });
}

} // namespace pm
