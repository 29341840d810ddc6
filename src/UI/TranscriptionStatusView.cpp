/*
 * Turns one recording's transcription state into rows in two steps: values() computes plain data
 * from the app model, the choice and the catalog, and content() builds widgets from its Shape. The
 * constructor connects the signals that compute the values again. A changed Shape replaces the
 * whole content in the slot, while the retry button's help is bound on its own. The buttons don't
 * touch the rows: they call RecordingCommands, and the rows change once the app model signals a
 * new state.
 */
#include "UI/TranscriptionStatusView.h"

#include "App/RecordingCommands.h"
#include "Foundation/DurationText.h"
#include "Foundation/FilePaths.h"
#include "Models/ModelCatalog.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/AnalysisStatusRow.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/ShowInActivityButton.h"
#include "UI/StatusLabel.h"
#include "UI/SystemColors.h"
#include "UI/TickingLabel.h"
#include "UI/TranscriptionModelPicker.h"
#include "UI/TranscriptionProgressView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kPickerWidth = 260;

QString transcriptionName(const ModelChoice& choice, const ModelCatalog* catalog)
{
    return catalog ? catalog->displayName(choice, Capability::transcription) : displayName(choice.route, choice.model);
}

} // namespace

// The URL is standardized once here, because it is both the key looked up in transcriptions() and
// what the signal's recording is compared with. m_values is declared after the members its
// function reads, so they exist before it and are destroyed after it; keep that order in the
// header.
TranscriptionStatusView::TranscriptionStatusView(AppModel& model, const QString& audioURL,
                                                 std::function<void()> browseModels, RecordingCommands* commands,
                                                 RecorderPanelServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_audioURL(FilePaths::standardized(audioURL))
    , m_browseModels(std::move(browseModels))
    , m_commands(commands)
    , m_services(std::move(services))
    , m_values([this] { return values(m_model, m_audioURL, m_choice.model(), m_services.catalog); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    // Made here and not in the initializer list, since it needs the layout. The divider is already
    // in, so the content comes under it.
    m_slot.emplace(layout);
    // After a failure the choice takes the model that failed, as the state comes in.
    m_choice.follow(state());
    // The signal names the recording it is about, and only this one's state may move the choice.
    // Connected before m_values follows the same signal: Qt calls receivers in the order they were
    // connected, so after a failure the choice is up to date when the values are computed from it.
    connect(&m_model, &AppModel::transcriptionChanged, &m_choice, [this](const QString& recording) {
        if (recording == m_audioURL)
            m_choice.follow(state());
    });
    m_values.follow(&m_model, &AppModel::transcriptionChanged);
    m_values.follow(&m_choice, &TranscriptionModelChoice::modelChanged);
    m_values.follow(&m_model.settings(), &AppSettings::transcriptionModelChanged);
    // Computed before the bind below, so that the first content is built from this recording's
    // state.
    m_values.update();
    m_values.bind(this, &Values::shape, [this](const Shape& shape) { m_slot->set(content(shape)); });
}

// None when the app model has no entry for the recording, which values() shows as not transcribed.
std::optional<AppModel::TranscriptionState> TranscriptionStatusView::state() const
{
    const auto found = m_model.transcriptions().find(m_audioURL);
    if (found == m_model.transcriptions().end())
        return std::nullopt;
    return *found;
}

QString TranscriptionStatusView::displayName(const ModelChoice& choice) const
{
    return transcriptionName(choice, m_services.catalog);
}

// Static and fed only by its arguments, so the values can be computed without a view. With no
// entry for the recording it returns early: the shape keeps its default, not transcribed, and only
// the help is filled in.
TranscriptionStatusView::Values TranscriptionStatusView::values(const AppModel& model, const QString& audioURL,
                                                                const std::optional<ModelChoice>& chosen,
                                                                const ModelCatalog* catalog)
{
    Values values;
    //: %1 a transcription model's name
    values.retryHelp = tr("Transcribe this recording with %1")
                           .arg(transcriptionName(chosen.value_or(model.settings().transcriptionModel()), catalog));
    const auto found = model.transcriptions().find(audioURL);
    if (found == model.transcriptions().end())
        return values;
    Shape& shape = values.shape;
    using Kind = AppModel::TranscriptionState::Kind;
    // Each case fills in just the fields its rows need. The others keep their defaults, so nothing
    // left from an earlier state can make two shapes differ.
    switch (found->kind) {
    case Kind::countdown:
        shape.content = Values::Content::countdown;
        shape.until = found->until;
        break;
    case Kind::running:
        shape.content = Values::Content::running;
        shape.progress = found->progress;
        break;
    case Kind::done:
        shape.content = Values::Content::done;
        shape.transcript = found->url;
        break;
    case Kind::failed:
        shape.content = Values::Content::failed;
        shape.message = found->message;
        shape.settingsTab = found->settingsTab;
        shape.accountLink = found->accountLink;
        shape.suggestion = found->suggestion;
        if (found->suggestion)
            //: %1 a model's name
            shape.suggestionTitle = tr("Transcribe With %1").arg(transcriptionName(*found->suggestion, catalog));
        // Replaces the help set at the top. After a failure, picking another model therefore
        // leaves the help as it is, though the button does use the new pick.
        values.retryHelp = tr("Try the transcription again");
        break;
    case Kind::cancelled:
        shape.content = Values::Content::cancelled;
        break;
    }
    return values;
}

// Builds new widgets from the shape each time. The add functions take their parent from
// layout->parentWidget(), so the layout must already be installed on the content widget, as its
// constructor does here.
QWidget* TranscriptionStatusView::content(const Shape& shape)
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    using Content = Values::Content;
    switch (shape.content) {
    case Content::notTranscribed:
        layout->addWidget(PanelLabels::secondary(tr("Not transcribed"), content));
        addRetryRow(layout, tr("Transcribe"));
        break;
    case Content::countdown:
        addCountdown(layout, shape.until);
        break;
    // The progress is part of the shape, so each change of it makes this row again, the Cancel
    // button included.
    case Content::running: {
        auto* row = new QHBoxLayout;
        row->addWidget(new TranscriptionProgressView(shape.progress, content), 1);
        row->addSpacing(8);
        row->addWidget(PanelButtons::button(tr("Cancel"), tr("Cancel the transcription in progress"), cancelling(),
                                            content));
        layout->addLayout(row);
        break;
    }
    case Content::done:
        addDone(layout, shape.transcript);
        break;
    case Content::failed:
        addFailed(layout, shape);
        break;
    case Content::cancelled:
        layout->addWidget(PanelLabels::secondary(tr("Transcription cancelled"), content));
        addRetryRow(layout, tr("Transcribe"));
        break;
    }
    return content;
}

// The text is worked out from the end time and the current time, not counted down, so a late tick
// can't make it drift. The services must hold a clock, as it is dereferenced here.
void TranscriptionStatusView::addCountdown(QBoxLayout* layout, const QDateTime& until)
{
    QWidget* parent = layout->parentWidget();
    auto* left = new TickingLabel(
        [until](const QDateTime& now) {
            //: Before an automatic transcription: %1 the time left, such as 0:07
            return tr("Transcription in %1").arg(DurationText::minutesSeconds(DurationText::secondsLeft(now, until)));
        },
        *m_services.clock, m_services.countdowns, parent);
    left->setObjectName(QStringLiteral("countdown"));
    layout->addWidget(left);
    // Transcribe Now passes no model: the picker belongs to the retry row, which isn't shown
    // during a countdown.
    layout->addLayout(PanelButtons::trailingRow(
        {PanelButtons::button(tr("Don't Transcribe"), tr("Keep the recording without transcribing it"), cancelling(),
                              parent),
         PanelButtons::button(tr("Transcribe Now"), tr("Start transcribing now, without waiting"),
                              transcribing(std::nullopt), parent)}));
}

void TranscriptionStatusView::addDone(QBoxLayout* layout, const QString& transcript)
{
    QWidget* parent = layout->parentWidget();
    layout->addWidget(new StatusLabel(tr("Transcript saved"), "checkmark.circle.fill"_symbol,
                                      SystemColors::green(), std::nullopt, parent));
    // The actions capture copies of what they need instead of this. An empty function stands for
    // an action whose service wasn't given.
    auto openFile = m_services.openFile;
    AppWindows* windows = m_services.windows;
    const QString audioURL = m_audioURL;
    layout->addLayout(PanelButtons::trailingRow(
        {PanelButtons::button(tr("Open"), tr("Open the transcript in your text editor"),
                              openFile ? std::function<void()>([openFile, transcript] { openFile(transcript); })
                                       : std::function<void()>(),
                              parent),
         PanelButtons::button(tr("Name Speakers…"), tr("Listen to each speaker and give them their name"),
                              windows ? std::function<void()>([windows, audioURL] { windows->showSpeakers(audioURL); })
                                      : std::function<void()>(),
                              parent)}));
    // The analysis row is added only here, so it shows only under a finished transcript.
    layout->addWidget(new AnalysisStatusRow(m_model, m_audioURL, m_commands, m_services, parent));
}

// Offers one way to a fix, the first that applies: the settings tab, then the account link, else
// the activity list. With both a tab and a link, only the tab's button shows. The row below it
// then transcribes again, with the suggested model if there is one.
void TranscriptionStatusView::addFailed(QBoxLayout* layout, const Shape& shape)
{
    QWidget* parent = layout->parentWidget();
    auto* failure = new QVBoxLayout;
    failure->setSpacing(6);
    StatusLabel* warning = StatusLabel::warning(shape.message, parent);
    warning->setWrapping(true);
    failure->addWidget(warning);
    auto* fix = new QHBoxLayout;
    AppWindows* windows = m_services.windows;
    if (shape.settingsTab) {
        fix->addStretch(1);
        fix->addWidget(PanelButtons::setUpModel(windows, *shape.settingsTab, parent));
    } else if (shape.accountLink) {
        const RecorderPanelServices services = m_services;
        const QUrl url = shape.accountLink->url;
        fix->addWidget(PanelButtons::link(shape.accountLink->title, url.toString(),
                                          [services, url] { services.openLink(url); }, parent));
        fix->addStretch(1);
    } else {
        ActivityFilter filter;
        // Narrows the activity list to this recording by its file name: for Standup.wav it
        // searches for Standup.
        filter.searchText = FilePaths::nameWithoutExtension(m_audioURL);
        fix->addWidget(new ShowInActivityButton(filter, windows, parent));
        fix->addStretch(1);
    }
    failure->addLayout(fix);
    layout->addLayout(failure);
    if (shape.suggestion) {
        // The suggested model goes straight into the command; m_choice is left as it is.
        layout->addLayout(PanelButtons::trailingRow({PanelButtons::button(
            shape.suggestionTitle, tr("Transcribe this recording with a model that keeps no data"),
            transcribing(shape.suggestion), parent)}));
        return;
    }
    addRetryRow(layout, tr("Try Again"));
}

// Used when nothing was transcribed, after a cancel and after a failure without a suggestion. The
// picker and the button meet only in m_choice: one writes it, the other reads it.
void TranscriptionStatusView::addRetryRow(QBoxLayout* layout, const QString& title)
{
    QWidget* parent = layout->parentWidget();
    auto* row = new QHBoxLayout;
    // Without a catalog there is no picker. The stretch then keeps the button at the right edge,
    // and it still transcribes with the current choice.
    if (m_services.catalog) {
        auto* picker = new TranscriptionModelPicker(m_choice, m_model.settings(), m_browseModels,
                                                    *m_services.catalog, m_services.signedIn, parent);
        picker->setMaximumWidth(kPickerWidth);
        connect(picker, &ModelPicker::setUpModelRequested, this,
                [windows = m_services.windows] {
                    if (windows)
                        windows->openSettings(SettingsNavigation::Tab::models);
                });
        // Right-aligned in all the room the button leaves, up to its ideal width: narrower, it cuts
        // the model's name at its end.
        row->addWidget(picker, 1, Qt::AlignRight);
    } else {
        row->addStretch(1);
    }
    // Reads m_choice at the click, so a pick made after the row was built counts. The function
    // from transcribing() instead keeps the model it was given when its button was made.
    std::function<void()> run;
    if (m_commands)
        run = [this] { m_commands->transcribe(m_audioURL, m_choice.model()); };
    QPushButton* button = PanelButtons::button(title, QString(), run, parent);
    // Held at its ideal size, so the picker gets the rest of the row.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(button);
    layout->addLayout(row);
    // Kept out of the shape on purpose: a pick changes only the help, so the tooltip is set in
    // place and the row with the picker isn't built again.
    m_values.bind(button, &Values::retryHelp, [button](const QString& help) { button->setToolTip(help); });
}

// Empty without commands, which leaves the button with no action. The URL and the model are
// copied; the commands are held by pointer and must outlive the button.
std::function<void()> TranscriptionStatusView::transcribing(const std::optional<ModelChoice>& model) const
{
    if (!m_commands)
        return {};
    return [commands = m_commands, audioURL = m_audioURL, model] { commands->transcribe(audioURL, model); };
}

// Serves both Don't Transcribe during the countdown and Cancel during the run: one command ends
// either.
std::function<void()> TranscriptionStatusView::cancelling() const
{
    if (!m_commands)
        return {};
    return [commands = m_commands, audioURL = m_audioURL] { commands->cancelTranscription(audioURL); };
}

} // namespace pm
