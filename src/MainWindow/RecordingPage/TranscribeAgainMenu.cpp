/*
 * Turns a click or a menu pick into values on the navigation: first the model, then the request to
 * confirm or to browse. It starts no transcription itself; the code that listens to the navigation
 * shows the dialogs and acts on their result. A model of none stands for the one in the settings.
 */
#include "MainWindow/RecordingPage/TranscribeAgainMenu.h"

#include "App/AppSettings.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "Models/ModelCatalog.h"
#include "UI/MenuText.h"

#include <QMenu>

namespace pm {

TranscribeAgainMenu::TranscribeAgainMenu(MainWindowNavigation& navigation, AppSettings& settings,
                                         ModelCatalog& catalog, QWidget* parent)
    : QToolButton(parent)
    , m_navigation(navigation)
    , m_settings(settings)
    , m_catalog(catalog)
{
    setText(tr("Transcribe Again…"));
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMenu(new QMenu(this));
    connect(this, &QToolButton::clicked, this, [this] {
        // The confirmation names no model: the settings' model transcribes.
        m_navigation.setTranscriptionModel(std::nullopt);
        // Set after the model, because the confirmation opens on this change and its message reads
        // the model at that moment.
        m_navigation.setConfirmsTranscribeAgain(true);
    });
    connect(menu(), &QMenu::aboutToShow, this, &TranscribeAgainMenu::rebuild);
    const auto updateHelp = [this] { setToolTip(help()); };
    connect(&m_settings, &AppSettings::changed, this, updateHelp);
    connect(&m_catalog, &ModelCatalog::listsChanged, this, updateHelp);
    updateHelp();
    // The first build gives the menu its items before it has ever been opened.
    rebuild();
}

QString TranscribeAgainMenu::help() const
{
    //: %1 = a transcription model's name
    return tr("Transcribe again with %1; the menu has other models, for this recording alone")
        .arg(m_catalog.displayName(m_settings.transcriptionModel(), Capability::transcription));
}

void TranscribeAgainMenu::rebuild()
{
    QMenu* items = menu();
    // Clearing deletes the actions the menu owns, and their connections go with them, so repeated
    // openings don't pile up handlers.
    items->clear();
    items->addSection(tr("Transcribe With"));
    const QList<ModelChoice> choices = m_catalog.menuChoices(
        Capability::transcription, m_settings.transcriptionModel(), m_settings.favoriteModels(), m_settings.recentModels());
    for (const ModelChoice& choice : choices) {
        QAction* action =
            items->addAction(MenuText::literal(m_catalog.menuTitle(choice, Capability::transcription, choices)));
        // The choice is captured by value, since the list it comes from ends with this method.
        connect(action, &QAction::triggered, this, [this, choice] {
            m_navigation.setTranscriptionModel(choice);
            m_navigation.setConfirmsTranscribeAgain(true);
        });
    }
    items->addSeparator();
    connect(items->addAction(tr("Browse All Models…")), &QAction::triggered, this, [this] {
        // An earlier pick is cleared first: when the browser closes, a model still set here would
        // be taken for the one chosen in it.
        m_navigation.setTranscriptionModel(std::nullopt);
        m_navigation.setBrowsesTranscriptionModels(true);
    });
}

} // namespace pm
