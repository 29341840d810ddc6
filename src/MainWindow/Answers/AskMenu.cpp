/*
 * Fills the button's menu from the stored prompts and turns a choice in it into a call of
 * RecordingCommands::analyze for this recording. A click on the button and the plain prompt
 * entries go through ask() without a model, while the "Ask With" submenu passes the model picked
 * there. Entries hold their own copy of the prompt they were built from, so a change in the
 * settings reaches them only through the next rebuild(), which runs just before the menu shows.
 */
#include "MainWindow/Answers/AskMenu.h"

#include "App/AppSettings.h"
#include "MainWindow/Answers/AskWithMenu.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/MenuText.h"

#include <QMenu>

namespace pm {

AskMenu::AskMenu(QString recording, AppSettings& settings, RecordingCommands* commands, RecorderPanelServices services,
                 std::function<void(const AnalysisPrompt& prompt)> browseModels,
                 std::function<void()> askCustomPrompt, QWidget* parent)
    : QToolButton(parent)
    , m_recording(std::move(recording))
    , m_settings(settings)
    , m_commands(commands)
    , m_services(std::move(services))
    , m_browseModels(std::move(browseModels))
    , m_askCustomPrompt(std::move(askCustomPrompt))
{
    setText(tr("Ask"));
    setIcon(SymbolIcons::icon("sparkles"_symbol));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Splits the button: only the arrow part opens the menu, so a click on the rest still arrives
    // as clicked() and asks the automatic prompt.
    setPopupMode(QToolButton::MenuButtonPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, &AskMenu::rebuild);
    connect(this, &QToolButton::clicked, this, &AskMenu::askAutomaticPrompt);
    connect(&m_settings, &AppSettings::changed, this, [this] { setToolTip(help()); });
    setToolTip(help());
    rebuild();
}

QString AskMenu::title(const AnalysisPrompt& prompt, const ModelCatalog& catalog)
{
    if (!prompt.model)
        return prompt.name;
    // A prompt "Summary" whose model displays as "Large" becomes "Summary (Large)".
    return prompt.name + QStringLiteral(" (") + catalog.displayName(*prompt.model, Capability::prompts)
         + QLatin1Char(')');
}

QString AskMenu::help() const
{
    const std::optional<AnalysisPrompt> prompt = m_settings.autoAnalysisPrompt();
    if (!prompt)
        return tr("Run a prompt on the transcript");
    const ModelChoice model = m_settings.answeringModel(*prompt);
    // Without a catalog the name is made from the route and model alone. Both names then go into
    // one arg() call, which fills the places in a single pass, so a "%2" inside a prompt's name
    // stays as written.
    const QString name = m_services.catalog ? m_services.catalog->displayName(model, Capability::prompts)
                                            : displayName(model.route, model.model);
    //: %1 = the prompt's name; %2 = the model's display name
    return tr("Run %1 on the transcript with %2; the menu has the other prompts, and other models")
        .arg(prompt->name, name);
}

void AskMenu::rebuild()
{
    QMenu* content = menu();
    // Must run before clear(): a submenu is a child of this menu, not of its action, so clear()
    // would leave it alive and each opening would add another.
    for (QAction* action : content->actions()) {
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
    }
    content->clear();
    for (const AnalysisPrompt& prompt : m_settings.analysisPrompts()) {
        const QString shown = m_services.catalog ? title(prompt, *m_services.catalog) : prompt.name;
        // The prompt is captured by value, because the loop's reference is gone by the time the
        // entry is chosen.
        connect(content->addAction(MenuText::literal(shown)), &QAction::triggered, this,
                [this, prompt] { ask(prompt, std::nullopt); });
    }
    connect(content->addAction(tr("Custom Prompt…")), &QAction::triggered, this, [this] {
        if (m_askCustomPrompt)
            m_askCustomPrompt();
    });
    content->addSeparator();
    // The submenu takes the catalog by reference, so it is left out when there is none. The two
    // separators then stand together, which QMenu collapses into one by default.
    if (m_services.catalog) {
        content->addMenu(new AskWithMenu(
            m_settings, *m_services.catalog,
            [this](const AnalysisPrompt& prompt, const ModelChoice& model) { ask(prompt, model); },
            m_browseModels, content));
    }
    content->addSeparator();
    connect(content->addAction(tr("Edit Prompts…")), &QAction::triggered, this,
            [windows = m_services.windows] {
                if (windows)
                    windows->openSettings(SettingsNavigation::Tab::prompts);
            });
}

void AskMenu::askAutomaticPrompt()
{
    // With no automatic prompt in the settings, a click does nothing.
    if (const std::optional<AnalysisPrompt> prompt = m_settings.autoAnalysisPrompt())
        ask(*prompt, std::nullopt);
}

void AskMenu::ask(const AnalysisPrompt& prompt, const std::optional<ModelChoice>& model)
{
    if (m_commands)
        m_commands->analyze(m_recording, prompt, model);
}

} // namespace pm
