/*
 * Builds the menu's items from one reading of the focused recording's state, the settings and the
 * model catalog. The constructor builds them directly; later change signals from the three start a
 * zero-interval timer whose timeout calls rebuild. A rebuild clears the menu, works out a few
 * flags from the state and hands the two submenu builders the flag that applies to them. The items
 * mostly call back into the focused recording object, so that object must outlive the menu.
 */
#include "MainWindow/Frame/TranscriptMenu.h"

#include "App/AppSettings.h"
#include "App/AppWindows.h"
#include "App/FocusedRecording.h"
#include "MainWindow/Answers/AskMenu.h"
#include "MainWindow/Answers/AskWithMenu.h"
#include "Models/ModelCatalog.h"
#include "UI/MenuText.h"

namespace pm {

namespace {

// The menu is both the action's parent and the connection's context, so the item and its callback
// last no longer than the menu they stand in.
QAction* menuItem(QMenu& menu, const QString& title, bool enabled, std::function<void()> action)
{
    QAction* added = menu.addAction(title);
    added->setEnabled(enabled);
    QObject::connect(added, &QAction::triggered, &menu, std::move(action));
    return added;
}

} // namespace

TranscriptMenu::TranscriptMenu(FocusedRecording& focused, AppSettings& settings, ModelCatalog& catalog,
                               AppWindows& windows, QWidget* parent)
    : QMenu(tr("Transcript"), parent)
    , m_focused(focused)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_editPrompts([&windows] { windows.openSettings(SettingsNavigation::Tab::prompts); })
{
    // Made again on a later turn: an item's own action may be what changed the state.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &TranscriptMenu::rebuild);
    // Starting a running timer restarts it, so several changes in one turn of the event loop lead
    // to one rebuild.
    const auto schedule = [this] { m_rebuild.start(); };
    connect(&m_focused, &FocusedRecording::stateChanged, this, schedule);
    connect(&m_settings, &AppSettings::changed, this, schedule);
    connect(&m_catalog, &ModelCatalog::listsChanged, this, schedule);
    rebuild();
}

void TranscriptMenu::rebuild()
{
    // A direct call also serves a rebuild that is already scheduled, so the pending one is
    // dropped.
    m_rebuild.stop();
    clear();
    // Without a state each of the flags below is false, which greys the commands on the recording.
    const std::optional<FocusedRecording::State> state = m_focused.state();
    const bool hasTranscript = state && state->recording.hasTranscript();
    const bool transcribing = state && state->isTranscribing;
    const bool canTranscribe = state && !transcribing;
    // An answer wins over an edited copy, and that over the transcript. The default also titles
    // the disabled Open and Copy items when there is nothing to show.
    QString document = tr("Transcript");
    if (state && state->analysis)
        document = state->analysis->name;
    else if (state && state->edit)
        document = state->edit->name;
    const bool noDocument = !state || (!state->analysis && !state->edit && !hasTranscript);
    // The callbacks capture this reference and not the menu, and ask the focused recording when
    // they are triggered.
    FocusedRecording& focused = m_focused;

    menuItem(*this, hasTranscript ? tr("Transcribe Again…") : tr("Transcribe"), canTranscribe,
         [&focused] { focused.transcribe(std::nullopt); });
    addTranscribeWith(canTranscribe);
    menuItem(*this, tr("Cancel Transcription"), transcribing, [&focused] { focused.cancelTranscription(); });
    // canTranscribe is true only with a state, so the short circuit keeps an empty optional from
    // being read. hasDocuments does the same for Find and Replace.
    menuItem(*this, tr("Name Speakers…"), canTranscribe && state->hasSpeakers, [&focused] { focused.nameSpeakers(); });
    menuItem(*this, tr("Make an Edited Copy…"), hasTranscript && !transcribing, [&focused] { focused.makeEditedCopy(); });
    const bool hasDocuments = state && (hasTranscript || !state->recording.edits.isEmpty()
                                        || !state->recording.analyses.isEmpty());
    menuItem(*this, tr("Find and Replace…"), hasDocuments && state->canChangeFiles,
         [&focused] { focused.findAndReplace(); });
    menuItem(*this, tr("Export Subtitles…"), state && state->canExportSubtitles, [&focused] { focused.exportSubtitles(); });
    addSeparator();
    addAsk(hasTranscript && !transcribing);
    auto* askWith = new AskWithMenu(
        m_settings, m_catalog,
        [&focused](const AnalysisPrompt& prompt, const ModelChoice& model) { focused.analyze(prompt, model); },
        [&focused](const AnalysisPrompt& prompt) { focused.browsePromptModels(prompt); }, this);
    askWith->setTitle(tr("Ask With"));
    addMenu(askWith)->setEnabled(hasTranscript && !transcribing);
    addSeparator();
    //: %1 = the shown document's name: "Transcript", an edited copy's or an answer's
    menuItem(*this, tr("Open %1").arg(MenuText::literal(document)), !noDocument, [&focused] { focused.openDocument(); });
    //: %1 = the shown document's name: "Transcript", an edited copy's or an answer's
    menuItem(*this, tr("Copy %1").arg(MenuText::literal(document)), !noDocument, [&focused] { focused.copyDocument(); });
}

// The whole submenu is disabled through its menu action, so the items within can stay enabled.
void TranscriptMenu::addTranscribeWith(bool enabled)
{
    QMenu* with = addMenu(tr("Transcribe With"));
    with->menuAction()->setEnabled(enabled);
    const QList<ModelChoice> choices = m_catalog.menuChoices(
        Capability::transcription, m_settings.transcriptionModel(), m_settings.favoriteModels(), m_settings.recentModels());
    FocusedRecording& focused = m_focused;
    // Each callback copies its choice, because the list is local and gone by the time an item is
    // triggered.
    for (const ModelChoice& choice : choices)
        menuItem(*with, MenuText::literal(m_catalog.menuTitle(choice, Capability::transcription, choices)), true,
             [&focused, choice] { focused.transcribe(choice); });
    with->addSeparator();
    menuItem(*with, tr("Browse All Models…"), true, [&focused] { focused.browseTranscriptionModels(); });
}

// Unlike Transcribe With, the submenu itself stays open to the user and its prompts are disabled
// one by one, so that Edit Prompts can be reached without a transcript.
void TranscriptMenu::addAsk(bool enabled)
{
    QMenu* ask = addMenu(tr("Ask"));
    FocusedRecording& focused = m_focused;
    for (const AnalysisPrompt& prompt : m_settings.analysisPrompts())
        menuItem(*ask, MenuText::literal(AskMenu::title(prompt, m_catalog)), enabled,
             [&focused, prompt] { focused.analyze(prompt); });
    menuItem(*ask, tr("Custom Prompt…"), enabled, [&focused] { focused.askCustomPrompt(); });
    ask->addSeparator();
    menuItem(*ask, tr("Edit Prompts…"), true, m_editPrompts);
}

} // namespace pm
