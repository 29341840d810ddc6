// The transcription controls' status box, its confirmation and its model browser.

#include "MainWindow/RecordingPage/TranscriptionControls.h"

#include "App/AppSettings.h"
#include "App/RecordingCommands.h"
#include "Foundation/FilePaths.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Transcript/MissingTranscriptView.h"
#include "MainWindow/RecordingPage/StatusBox.h"
#include "MainWindow/Toolkit/TranscriptionCountdown.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/ModelBrowser.h"
#include "UI/PanelButtons.h"
#include "UI/ShowInActivityButton.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"
#include "UI/TranscriptionProgressView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kStatusSymbolSize = 14;
constexpr int kStatusSpacing = 8;

// The parent is also the connection's context, so the action is dropped together with the status
// box that holds the button.
QPushButton* statusButton(const QString& title, QWidget* parent, std::function<void()> action)
{
    auto* button = new QPushButton(title, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}

} // namespace

// Translates a transcription state into what the box shows. Fields that don't belong to the
// state's kind keep their defaults, so two states that look the same give equal values.
TranscriptionControls::Status TranscriptionControls::statusOf(const RecordingLibrary::Item& recording,
                                                              const std::optional<AppModel::TranscriptionState>& state,
                                                              const ModelCatalog& catalog)
{
    Status status;
    if (!state)
        return status;
    using Kind = AppModel::TranscriptionState::Kind;
    switch (state->kind) {
    // An ended transcription with nothing to report gives the same default status as no state at
    // all, so its box goes away.
    case Kind::done:
    case Kind::cancelled: break;
    case Kind::countdown:
        status.content = Status::Content::countdown;
        status.until = state->until;
        break;
    case Kind::running:
        status.content = Status::Content::running;
        status.progress = state->progress;
        break;
    case Kind::failed:
        status.content = Status::Content::failed;
        //: %1 = why the transcription failed, a whole sentence
        status.message = tr("Transcription failed: %1").arg(state->message);
        status.settingsTab = state->settingsTab;
        status.accountLink = state->accountLink;
        status.suggestion = state->suggestion;
        if (state->suggestion)
            //: %1 = a transcription model's name
            status.suggestionTitle = tr("Transcribe With %1")
                                         .arg(catalog.displayName(*state->suggestion, Capability::transcription));
        // The retry row needs all three: no suggested model, a transcript from before, and a known
        // model that failed. With a suggestion, its own button is the way to try again; with no
        // transcript yet, this strip offers no retry.
        status.retries = !state->suggestion && recording.hasTranscript() && state->model;
        break;
    }
    return status;
}

void TranscriptionControls::followState()
{
    // Only a change of the state moves the retry's choice: the user's own pick stays while
    // other recordings' states change.
    const std::optional<AppModel::TranscriptionState> current = state();
    if (m_followed != current) {
        m_followed = current;
        m_retryChoice.follow(current);
    }
}

// Makes a new box for each changed status; the binding in the constructor puts it in the slot
// under the actions. A null result stands for no box.
QWidget* TranscriptionControls::statusBox(const Status& status)
{
    switch (status.content) {
    case Status::Content::none: return nullptr;
    case Status::Content::countdown: return countdownStatus(status.until);
    case Status::Content::running: return runningStatus(status.progress);
    case Status::Content::failed: return failedStatus(status);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

// Neither button touches the box. They pass a command on, and the box is replaced when the
// recording's state changes.
QWidget* TranscriptionControls::countdownStatus(const QDateTime& until)
{
    auto* box = new StatusBox(this);
    box->setObjectName(QStringLiteral("countdown"));
    QHBoxLayout* row = box->row();
    row->addWidget(Symbol::label("timer"_symbol, palette().color(QPalette::PlaceholderText), kStatusSymbolSize, box));
    row->addWidget(new TranscriptionCountdown(
        until,
        [](qint64 seconds) {
            //: %1 = the seconds left
            return tr("Transcription starts in %1 s").arg(seconds);
        },
        *m_services.panel.clock, m_services.panel.countdowns, box));
    row->addStretch(1);
    // The address is copied into the handlers, here and in the other boxes, so a click acts on the
    // recording the box was made for.
    const QString audioURL = m_recording.url;
    row->addWidget(statusButton(tr("Don't Transcribe"), box, [this, audioURL] {
        if (m_services.commands)
            m_services.commands->cancelTranscription(audioURL);
    }));
    // Naming no model leaves the transcription to the one in the settings.
    row->addWidget(statusButton(tr("Transcribe Now"), box, [this, audioURL] {
        if (m_services.commands)
            m_services.commands->transcribe(audioURL, std::nullopt);
    }));
    return box;
}

QWidget* TranscriptionControls::runningStatus(const TranscriptionProgress& progress)
{
    auto* box = new StatusBox(this);
    box->setObjectName(QStringLiteral("running"));
    QHBoxLayout* row = box->row();
    // The stretch gives the progress the spare width and keeps Cancel at the right edge.
    row->addWidget(new TranscriptionProgressView(progress, box), 1);
    row->addSpacing(kStatusSpacing);
    const QString audioURL = m_recording.url;
    row->addWidget(statusButton(tr("Cancel"), box, [this, audioURL] {
        if (m_services.commands)
            m_services.commands->cancelTranscription(audioURL);
    }));
    return box;
}

// Stacks two rows: the message with its fixes, and below it, only when the status allows a retry,
// a model picker with its button. Each fix appears only if the failure came with it, so a plain
// failure shows the message and the activity button alone.
QWidget* TranscriptionControls::failedStatus(const Status& status)
{
    auto* box = new StatusBox(this);
    box->setObjectName(QStringLiteral("failed"));
    auto* column = new QVBoxLayout;
    column->setSpacing(kStatusSpacing);
    box->row()->addLayout(column, 1);
    auto* first = new QHBoxLayout;
    first->setSpacing(kStatusSpacing);
    first->addWidget(Symbol::label("exclamationmark.triangle.fill"_symbol, SystemColors::orange(), kStatusSymbolSize, box));
    auto* message = new QLabel(status.message, box);
    // Keeps characters such as < and & in a failure's text as they are, where a label left to
    // detect the format could take them for markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    first->addWidget(message, 1);
    AppWindows* windows = m_services.panel.windows;
    if (status.settingsTab)
        first->addWidget(PanelButtons::setUpModel(windows, *status.settingsTab, box));
    if (status.accountLink) {
        // The link's handler gets its own copies of the services and the address, so it needs
        // neither the strip nor the status, which is a reference that may end before the click.
        const RecorderPanelServices panel = m_services.panel;
        const QUrl url = status.accountLink->url;
        // Only web pages and the program's own addresses open from a failure's link.
        first->addWidget(PanelButtons::link(status.accountLink->title, url.toString(),
                                            [panel, url] { panel.openLink(url); }, box));
    }
    const QString audioURL = m_recording.url;
    if (const std::optional<ModelChoice> suggestion = status.suggestion)
        first->addWidget(statusButton(status.suggestionTitle, box, [this, audioURL, suggestion] {
            if (m_services.commands)
                m_services.commands->transcribe(audioURL, suggestion);
        }));
    // Has the activity list searched for the recording's name, to bring up the entries about it.
    ActivityFilter filter;
    filter.searchText = FilePaths::nameWithoutExtension(m_recording.url);
    first->addWidget(new ShowInActivityButton(filter, windows, box));
    column->addLayout(first);
    if (!status.retries)
        return box;
    auto* retry = new QHBoxLayout;
    retry->setSpacing(kStatusSpacing);
    retry->addStretch(1);
    // The picker works on m_retryChoice, a member of the strip, so the user's pick outlives this
    // box if it is made again.
    retry->addWidget(MissingTranscriptView::modelPicker(m_retryChoice, m_services, box));
    // The model is read at the click, not when the box is built, so it is the one picked last.
    retry->addWidget(statusButton(tr("Try Again"), box, [this, audioURL] {
        if (m_services.commands)
            m_services.commands->transcribe(audioURL, m_retryChoice.model());
    }));
    column->addLayout(retry);
    return box;
}

void TranscriptionControls::showConfirmation()
{
    // The flag's signal also comes when it is set back to false, which must not open anything. The
    // second test keeps a repeated request from stacking another dialog over the open one.
    if (!m_navigation.confirmsTranscribeAgain() || m_confirmation)
        return;
    auto* box = new QMessageBox(QMessageBox::Question, tr("Transcribe this recording again?"), confirmationMessage(),
                                QMessageBox::Cancel, window());
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* again = box->addButton(tr("Transcribe Again"), QMessageBox::AcceptRole);
    box->setDefaultButton(again);
    connect(box, &QMessageBox::finished, this, [this, box, again] {
        // Compares the button itself, as a custom button has no standard result code to test.
        // Cancel and Escape both leave this false.
        const bool confirmed = box->clickedButton() == again;
        // Cleared by hand because the box still exists while this runs, so the guarded pointer
        // isn't null yet. Both this and the flag are reset before transcribe(), so that a later
        // request finds the way free.
        m_confirmation = nullptr;
        m_navigation.setConfirmsTranscribeAgain(false);
        if (confirmed)
            transcribe();
    });
    m_confirmation = box;
    // Returns at once, without a nested event loop; the answer arrives through finished.
    box->open();
}

void TranscriptionControls::showBrowser()
{
    if (!m_navigation.browsesTranscriptionModels() || m_browser)
        return;
    //: %1 = the recording's name
    const QString title = tr("Transcribe “%1” With").arg(FilePaths::nameWithoutExtension(m_recording.url));
    auto* browser = new ModelBrowser(Capability::transcription, m_services.settings->transcriptionModel(),
                                     *m_services.settings, title,
                                     m_recording.hasTranscript() ? tr("Transcribe…") : tr("Transcribe"),
                                     *m_services.panel.catalog, m_services.browser, window());
    browser->setAttribute(Qt::WA_DeleteOnClose);
    // Only notes the choice. The transcription waits for browserClosed(), so the confirmation
    // doesn't open over the browser.
    connect(browser, &ModelBrowser::modelChosen, this, [this](const ModelChoice& choice) {
        m_navigation.setTranscriptionModel(choice);
        m_services.settings->noteRecentModel(choice);
    });
    connect(browser, &ModelBrowser::setUpModelRequested, this,
            [windows = m_services.panel.windows] {
                if (windows)
                    windows->openSettings(SettingsNavigation::Tab::models);
            });
    connect(browser, &QDialog::finished, this, &TranscriptionControls::browserClosed);
    m_browser = browser;
    browser->open();
}

// Decides what follows from the model left in the navigation. None means that the browser was
// closed without a choice. For a recording with a transcript, a chosen model stays set while the
// confirmation asks, and transcribe() takes it after a yes; for one without, nothing would be
// replaced, so transcribe() runs directly.
void TranscriptionControls::browserClosed()
{
    // Reset before the flag and the confirmation, since the closing browser isn't deleted yet and
    // showBrowser() would refuse a new request while the pointer is set.
    m_browser = nullptr;
    m_navigation.setBrowsesTranscriptionModels(false);
    if (!m_navigation.transcriptionModel())
        return;
    if (m_recording.hasTranscript()) {
        m_navigation.setConfirmsTranscribeAgain(true);
        return;
    }
    transcribe();
}

} // namespace pm
