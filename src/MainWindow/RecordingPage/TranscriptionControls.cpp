/*
 * Builds the strip and keeps its buttons and status box in step with one set of values, computed
 * by values() from the recording, its state, the model, the navigation and the catalog. The
 * signals followed in the constructor cause the values to be worked out anew, and the bindings
 * pass them to the widgets. Requests to replace a transcript travel through the navigation: its
 * flags open the confirmation or the model browser, and transcribe() finally takes the chosen
 * model from it and hands it to the commands. The action row exists only for a recording with a
 * transcript, so its pointers may be null.
 */
#include "MainWindow/RecordingPage/TranscriptionControls.h"

#include "App/AppSettings.h"
#include "App/RecordingCommands.h"
#include "Foundation/FilePaths.h"
#include "MainWindow/Answers/AskMenu.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/RecordingPage/TranscribeAgainMenu.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/ModelBrowser.h"
#include "UI/Pasteboard.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kStripSpacing = 10;

} // namespace

TranscriptionControls::TranscriptionControls(RecordingLibrary::Item recording, RecordingDetailModel& model,
                                             MainWindowNavigation& navigation, TranscriptionStates& transcriptions,
                                             RecordingDetailServices services, std::function<void()> nameSpeakers,
                                             QWidget* parent)
    : QWidget(parent)
    , m_recording(std::move(recording))
    , m_model(model)
    , m_navigation(navigation)
    , m_transcriptions(transcriptions)
    , m_services(std::move(services))
    , m_nameSpeakers(std::move(nameSpeakers))
    , m_values([this] {
        // Uses members declared before m_values, which are therefore already initialised when it
        // is constructed. Keep that order in the class.
        return values(m_recording, state(), m_model,
                      m_navigation.documentHasTimestamps().value(subtitledDocument(), false),
                      *m_services.panel.catalog);
    })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kStripSpacing);
    // Without a transcript there is nothing to act on: m_again and the other action pointers stay
    // null, and the check before bindActions() depends on that.
    if (m_recording.hasTranscript())
        layout->addWidget(makeActions());
    m_status = std::make_unique<ContentSlot>(layout);
    // Comes before the status is bound, so that a failure already present has reached the retry's
    // choice by the time its box is built with the model picker.
    followState();
    // Connected ahead of the values' own interest in this signal. Qt calls slots in the order they
    // were connected, so the retry's choice hears of a new state first.
    connect(&m_transcriptions, &TranscriptionStates::statesChanged, &m_retryChoice, [this] { followState(); });
    m_values.follow(&m_model, &RecordingDetailModel::changed);
    m_values.follow(&m_transcriptions, &TranscriptionStates::statesChanged);
    m_values.follow(&m_navigation, &MainWindowNavigation::shownDocumentChanged);
    m_values.follow(&m_navigation, &MainWindowNavigation::documentHasTimestampsChanged);
    m_values.follow(m_services.panel.catalog, &ModelCatalog::listsChanged);
    m_values.bind(this, &Values::status, [this](const Status& status) { m_status->set(statusBox(status)); });
    if (m_again)
        bindActions();
    connect(&m_navigation, &MainWindowNavigation::confirmsTranscribeAgainChanged, this,
            &TranscriptionControls::showConfirmation);
    connect(&m_navigation, &MainWindowNavigation::browsesTranscriptionModelsChanged, this,
            &TranscriptionControls::showBrowser);
    // A request may have been made before this strip existed, and its signal would have been
    // missed. Both methods return at once when their flag isn't set.
    showConfirmation();
    showBrowser();
}

TranscriptionControls::~TranscriptionControls()
{
    // The dialogs are children of the window, not of this strip, so they would stay open after it.
    // The guarded pointers are null when a dialog is already gone, and deleteLater() leaves
    // deletion to the event loop, in case one of them is still delivering a signal.
    if (m_confirmation)
        m_confirmation->deleteLater();
    if (m_browser)
        m_browser->deleteLater();
}

QWidget* TranscriptionControls::makeActions()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_again = new TranscribeAgainMenu(m_navigation, *m_services.settings, *m_services.panel.catalog, row);
    layout->addWidget(m_again);
    m_names = new QPushButton(tr("Name Speakers…"), row);
    connect(m_names, &QPushButton::clicked, this, [this] {
        if (m_nameSpeakers)
            m_nameSpeakers();
    });
    layout->addWidget(m_names);
    m_edit = makeEditMenu(row);
    layout->addWidget(m_edit);
    // Lets the two callbacks below capture the navigation itself instead of the strip.
    MainWindowNavigation& navigation = m_navigation;
    m_ask = new AskMenu(
        m_recording.url, *m_services.settings, m_services.commands, m_services.panel,
        [&navigation](const AnalysisPrompt& prompt) { navigation.setBrowsesPromptModels(prompt); },
        [&navigation] { navigation.setAsksCustomPrompt(true); }, row);
    layout->addWidget(m_ask);
    m_copy = new QToolButton(row);
    m_copy->setText(tr("Copy Transcript"));
    // The button shows just its icon, so the title has to reach assistive technology this way.
    m_copy->setAccessibleName(m_copy->text());
    m_copy->setIcon(SymbolIcons::icon("doc.on.doc"_symbol));
    m_copy->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_copy->setToolTip(tr("Copy the whole transcript"));
    connect(m_copy, &QToolButton::clicked, this, &TranscriptionControls::copyTranscript);
    layout->addWidget(m_copy);
    layout->addStretch(1);
    return row;
}

QToolButton* TranscriptionControls::makeEditMenu(QWidget* parent)
{
    auto* edit = new QToolButton(parent);
    edit->setText(tr("Edit"));
    edit->setToolTip(tr("Make an edited copy of the transcript"));
    // A click on the button itself makes an edited copy, the menu's first item.
    edit->setPopupMode(QToolButton::MenuButtonPopup);
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(edit);
    const QString audioURL = m_recording.url;
    const auto makeCopy = [this, audioURL] { m_navigation.setEditing(MainWindowNavigation::EditRequest{audioURL}); };
    connect(menu->addAction(tr("Make an Edited Copy…")), &QAction::triggered, this, makeCopy);
    connect(edit, &QToolButton::clicked, this, makeCopy);
    connect(menu->addAction(tr("Find and Replace…")), &QAction::triggered, this, [this, audioURL] {
        m_navigation.setReplacing(MainWindowNavigation::ReplaceRequest{audioURL});
    });
    menu->addSeparator();
    m_export = menu->addAction(tr("Export Subtitles…"));
    connect(m_export, &QAction::triggered, this, [this] {
        // The document is looked up when the item is chosen, so the export follows whatever is
        // shown then, not what was shown when the menu was made.
        if (m_services.exportSubtitles)
            m_services.exportSubtitles(subtitledDocument(), m_recording, m_navigation);
    });
    edit->setMenu(menu);
    return edit;
}

QWidget* TranscriptionControls::status() const
{
    return m_status->widget();
}

QMessageBox* TranscriptionControls::confirmation() const
{
    return m_confirmation;
}

ModelBrowser* TranscriptionControls::browser() const
{
    return m_browser;
}

std::optional<AppModel::TranscriptionState> TranscriptionControls::state() const
{
    return m_transcriptions.state(m_recording.url);
}

bool TranscriptionControls::isBusy() const
{
    const std::optional<AppModel::TranscriptionState> current = state();
    // No state at all counts as not busy, the same as a state that has ended.
    return current && !current->hasEnded();
}

QString TranscriptionControls::subtitledDocument() const
{
    // Only edited copies are matched. With an answer shown, or nothing chosen, the loop finds no
    // match and the transcript's address is returned.
    for (const RecordingLibrary::Edit& edit : m_recording.edits)
        if (edit.url == m_navigation.shownDocument())
            return edit.url;
    return m_recording.transcriptURL();
}

QString TranscriptionControls::displayName(const ModelChoice& choice) const
{
    return m_services.panel.catalog->displayName(choice, Capability::transcription);
}

QString TranscriptionControls::confirmationMessage() const
{
    // The model is set after a pick from the menu or the browser and none after a plain click, so
    // the message names a model only when the user picked one for this recording.
    if (const std::optional<ModelChoice>& model = m_navigation.transcriptionModel())
        //: %1 = a transcription model's name
        return tr("The new transcript, by %1, replaces the current one, along with the speaker names you gave.")
            .arg(displayName(*model));
    return tr("The new transcript replaces the current one, along with the speaker names you gave.");
}

TranscriptionControls::Values TranscriptionControls::values(const RecordingLibrary::Item& recording,
                                                            const std::optional<AppModel::TranscriptionState>& state,
                                                            const RecordingDetailModel& model, bool subtitlesTimed,
                                                            const ModelCatalog& catalog)
{
    Values values;
    values.status = statusOf(recording, state, catalog);
    // The same test as isBusy(), made on the argument because this method is static and sees
    // nothing but what it is given.
    const bool busy = state && !state->hasEnded();
    const bool loaded = model.transcript().isLoaded();
    const bool hasSpeakers = !model.speakers().isEmpty();
    values.canTranscribeAgain = !busy;
    // Both conditions count for the button, but the tooltip depends on the speakers alone: while a
    // transcription runs, a transcript with speakers keeps its usual help.
    values.canNameSpeakers = hasSpeakers && !busy;
    values.nameSpeakersHelp = hasSpeakers ? tr("Listen to each speaker and give them their name")
                                          : tr("This transcript doesn't tell speakers apart.");
    values.canEdit = loaded && !busy;
    // Not held back by a running transcription: the export needs only timestamps in the document,
    // and copying below needs only a loaded transcript.
    values.canExportSubtitles = subtitlesTimed;
    // Asking doesn't wait for the transcript to be loaded here, unlike editing.
    values.canAsk = !busy;
    values.canCopy = loaded;
    return values;
}

// Needs the widgets from makeActions(), since each binding uses its widget without a null check.
void TranscriptionControls::bindActions()
{
    m_values.bind(m_again, &Values::canTranscribeAgain, [this](bool can) { m_again->setEnabled(can); });
    m_values.bind(m_names, &Values::canNameSpeakers, [this](bool can) { m_names->setEnabled(can); });
    m_values.bind(m_names, &Values::nameSpeakersHelp, [this](const QString& help) { m_names->setToolTip(help); });
    m_values.bind(m_edit, &Values::canEdit, [this](bool can) { m_edit->setEnabled(can); });
    m_values.bind(m_export, &Values::canExportSubtitles, [this](bool can) { m_export->setEnabled(can); });
    m_values.bind(m_ask, &Values::canAsk, [this](bool can) { m_ask->setEnabled(can); });
    m_values.bind(m_copy, &Values::canCopy, [this](bool can) { m_copy->setEnabled(can); });
}

void TranscriptionControls::transcribe()
{
    // Read before it is cleared. The choice holds for one transcription; left in place, it would
    // also apply to the next request that doesn't set a model of its own.
    const std::optional<ModelChoice> model = m_navigation.transcriptionModel();
    m_navigation.setTranscriptionModel(std::nullopt);
    if (m_services.commands)
        m_services.commands->transcribe(m_recording.url, model);
}

void TranscriptionControls::copyTranscript()
{
    // Without a loaded transcript or a pasteboard the click does nothing, and the pasteboard keeps
    // its content.
    if (!m_model.transcript().isLoaded() || !m_services.panel.pasteboard)
        return;
    m_services.panel.pasteboard->writeString(m_model.transcript().transcript.render());
}

} // namespace pm
