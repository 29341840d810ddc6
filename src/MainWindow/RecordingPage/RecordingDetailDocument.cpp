// The detail pane's document area and the sheets it presents for answers.

#include "MainWindow/RecordingPage/RecordingDetailView.h"

#include "App/AppSettings.h"
#include "App/RecordingCommands.h"
#include "MainWindow/Answers/AnalysisDocumentView.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Answers/CustomPromptSheet.h"
#include "MainWindow/Toolkit/DelayedSpinner.h"
#include "MainWindow/EditedCopies/EditedTranscriptView.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Transcript/MissingTranscriptView.h"
#include "MainWindow/State/RecordingAudio.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Transcript/TranscriptPane.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/EmptyStateView.h"
#include "UI/ModelBrowser.h"

#include <algorithm>

namespace pm {

namespace {

// Name of the dynamic property that tells what the widget in the document slot stands for: a
// state's fixed word, "failed:" with its message, or an edited copy's url. The next update
// compares it to decide whether the widget can stay.
constexpr char kDocumentKey[] = "documentKey";

// The first of the recording's companions that is the shown document.
std::optional<RecordingLibrary::NamedFile> shownCompanion(const QList<RecordingLibrary::NamedFile>& files,
                                                      const std::optional<QString>& document)
{
    // An empty `document` equals no url, so with nothing chosen the search finds nothing.
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const RecordingLibrary::NamedFile& file) { return file.url == document; });
    return found == files.end() ? std::nullopt : std::optional(*found);
}

QWidget* keyedDocument(QWidget* widget, const QString& key)
{
    widget->setProperty(kDocumentKey, key);
    return widget;
}

} // namespace

// Picks by precedence: answer, edited copy, preview, then the state of the transcript. A chosen
// url that is in neither list, such as that of a companion no longer listed, falls through to the
// transcript instead of leaving the area blank.
RecordingDetailView::Document RecordingDetailView::documentOf(const RecordingLibrary::Item& recording,
                                                              const std::optional<QString>& shownDocument,
                                                              const RecordingDetailModel& model)
{
    using Kind = Document::Kind;
    Document document;
    // The assignment is the test. A failed search leaves the companion empty, so the later kinds
    // go out without one.
    if ((document.companion = shownCompanion(recording.analyses, shownDocument))) {
        document.kind = Kind::analysis;
        return document;
    }
    if ((document.companion = shownCompanion(recording.edits, shownDocument))) {
        document.kind = Kind::edit;
        return document;
    }
    // A long file's first lines stand in while the rest is read.
    if (const std::optional<Transcript>& preview = model.preview()) {
        document.kind = Kind::preview;
        document.transcript = *preview;
        return document;
    }
    const RecordingDetailModel::TranscriptState& state = model.transcript();
    using State = RecordingDetailModel::TranscriptState::Kind;
    switch (state.kind) {
    case State::loaded:
        // A transcript that loaded without segments is a kind of its own, so it gets a notice
        // rather than an empty pane.
        if (state.transcript.segments.isEmpty()) {
            document.kind = Kind::emptyTranscript;
            break;
        }
        document.kind = Kind::transcript;
        document.transcript = state.transcript;
        break;
    case State::failed:
        document.kind = Kind::failed;
        document.message = state.message;
        break;
    case State::loading:
        document.kind = Kind::loading;
        break;
    case State::missing:
        document.kind = Kind::missing;
        break;
    }
    return document;
}

// Puts the document into the slot, reusing the widget there where it can, since a new one would
// lose its state, such as the scroll position. The current widget may be null; qobject_cast then
// gives null and a new view is made.
void RecordingDetailView::showDocument(const Document& shown)
{
    QWidget* current = document();
    if (shown.kind == Document::Kind::analysis) {
        // Moving from one answer to another keeps the same view.
        if (auto* view = qobject_cast<AnalysisDocumentView*>(current)) {
            view->setAnalysis(*shown.companion);
            return;
        }
        // The callback outlives this call. Capturing the local reference is sound because it binds
        // to the navigation object itself, which belongs to the window.
        MainWindowNavigation& navigation = m_objects.navigation;
        m_document->set(new AnalysisDocumentView(
            *shown.companion, m_recording.url, *m_services.settings, m_services.commands, m_services.panel,
            [&navigation](const AnalysisPrompt& prompt) { navigation.setBrowsesPromptModels(prompt); }, this));
        return;
    }
    if (shown.kind == Document::Kind::edit) {
        // Each copy gets a view of its own.
        auto* view = qobject_cast<EditedTranscriptView*>(current);
        // The class alone isn't enough, as two copies share it: going from copy A to copy B must
        // build a new view, while a new listing of A only updates the one shown.
        if (view && view->property(kDocumentKey).toString() == shown.companion->url) {
            view->setEdit(*shown.companion);
            return;
        }
        m_document->set(keyedDocument(new EditedTranscriptView(*shown.companion, m_recording, m_objects.navigation,
                                                               m_objects.player, m_objects.search, m_objects.actions,
                                                               m_services, this),
                                      shown.companion->url));
        return;
    }
    // Null means that the widget in place already fits or was updated. Passing it on to the slot
    // would clear the area.
    if (QWidget* area = transcriptArea(shown))
        m_document->set(area);
}

// Returns a new widget for the slot, or null to keep the current one. The states without content
// of their own compare keys, so a repeated update doesn't restart the spinner or rebuild a notice.
QWidget* RecordingDetailView::transcriptArea(const Document& shown)
{
    QWidget* current = document();
    const QString currentKey = current ? current->property(kDocumentKey).toString() : QString();
    using Kind = Document::Kind;
    switch (shown.kind) {
    // showDocument deals with both before it calls this; they are listed so that the switch covers
    // the whole enum.
    case Kind::analysis:
    case Kind::edit:
        return nullptr;
    // The two kinds share a pane and the key "transcript", which lets the preview turn into the
    // whole text in place.
    case Kind::preview:
    case Kind::transcript:
        return transcriptPane(shown.transcript);
    case Kind::emptyTranscript:
        if (currentKey == QLatin1String("empty"))
            return nullptr;
        return keyedDocument(TranscriptPane::emptyTranscript(this), QStringLiteral("empty"));
    // The message is part of the key, so a second failure with the same text keeps the view and
    // one with another text replaces it.
    case Kind::failed:
        if (currentKey == QLatin1String("failed:") + shown.message)
            return nullptr;
        return keyedDocument(new EmptyStateView("exclamationmark.triangle"_symbol, tr("Can't Read the Transcript"),
                                                shown.message, this),
                             QLatin1String("failed:") + shown.message);
    case Kind::loading:
        if (currentKey == QLatin1String("loading"))
            return nullptr;
        return keyedDocument(new DelayedSpinner(m_services.panel.countdowns, this), QStringLiteral("loading"));
    case Kind::missing:
        break;
    }
    if (currentKey == QLatin1String("missing"))
        return nullptr;
    return keyedDocument(new MissingTranscriptView(m_recording, m_objects.transcriptions, m_services, this),
                         QStringLiteral("missing"));
}

// The pane shown keeps its place when it gets another version, the whole after the first lines.
QWidget* RecordingDetailView::transcriptPane(const Transcript& transcript)
{
    // Both the class and the key must match before the pane is updated. A new pane gets the
    // recording's audio files as they are now; setTranscript hands over only the text.
    QWidget* current = document();
    if (auto* pane = qobject_cast<TranscriptPane*>(current);
        pane && current->property(kDocumentKey).toString() == QLatin1String("transcript")) {
        pane->setTranscript(transcript);
        return nullptr;
    }
    return keyedDocument(new TranscriptPane(transcript, RecordingAudio::files(m_recording), m_objects.player,
                                            m_objects.search, [this](double seconds) { play(seconds); }, this),
                         QStringLiteral("transcript"));
}

// Runs on each change of the navigation's request and once from the constructor. It does nothing
// without a prompt or while a browser is open, so repeated signals don't stack dialogs.
void RecordingDetailView::showPromptBrowser()
{
    const std::optional<AnalysisPrompt> prompt = m_objects.navigation.browsesPromptModels();
    if (!prompt || m_promptBrowser)
        return;
    AppSettings& settings = *m_services.settings;
    ModelCatalog& catalog = *m_services.panel.catalog;
    //: %1 = the prompt's name
    auto* browser = new ModelBrowser(Capability::prompts, settings.answeringModel(*prompt), settings,
                                     tr("Ask “%1” With").arg(prompt->name), tr("Ask"), catalog, m_services.browser,
                                     window());
    browser->setAttribute(Qt::WA_DeleteOnClose);
    // The prompt is captured by value, because the navigation's request may change while the
    // dialog is open. The choice is noted as recent even when there are no commands to run it.
    connect(browser, &ModelBrowser::modelChosen, this, [this, prompt](const ModelChoice& choice) {
        m_services.settings->noteRecentModel(choice);
        if (m_services.commands)
            m_services.commands->analyze(m_recording.url, *prompt, choice);
    });
    connect(browser, &ModelBrowser::setUpModelRequested, this,
            [windows = m_services.panel.windows] {
                if (windows)
                    windows->openSettings(SettingsNavigation::Tab::models);
            });
    // Withdraws the request however the dialog ended. If it stayed set, the next page built would
    // open the browser again from its constructor, and this one couldn't be asked for the same
    // prompt as a change.
    connect(browser, &QDialog::finished, this, [this] {
        m_promptBrowser = nullptr;
        m_objects.navigation.setBrowsesPromptModels(std::nullopt);
    });
    m_promptBrowser = browser;
    catalog.refresh(Capability::prompts, CatalogRefreshOptions{settings.checkForUpdates(), true});
    // open() returns at once and leaves the dialog modal to its window, so the outcome arrives
    // through the signals connected above.
    browser->open();
}

// Follows the same pattern as showPromptBrowser: the navigation's flag asks for the sheet,
// m_customPrompt keeps it single, and finishing it takes the flag back.
void RecordingDetailView::showCustomPrompt()
{
    if (!m_objects.navigation.asksCustomPrompt() || m_customPrompt)
        return;
    auto* sheet = new CustomPromptSheet(m_recording.url, *m_services.settings, *m_services.analyses,
                                        m_services.commands, m_services.panel, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] {
        m_customPrompt = nullptr;
        m_objects.navigation.setAsksCustomPrompt(false);
    });
    m_customPrompt = sheet;
    sheet->open();
}

} // namespace pm
