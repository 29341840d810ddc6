#include "UI/TranscriptionStatusView.h"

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


} // namespace

TranscriptionStatusView::TranscriptionStatusView(AppModel& model, const QString& audioURL,
                                                 std::function<void()> browseModels, RecorderOperations operations,
                                                 RecorderPanelServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_audioURL(FilePaths::standardized(audioURL))
    , m_browseModels(std::move(browseModels))
    , m_operations(std::move(operations))
    , m_services(std::move(services))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    m_slot.emplace(layout);
    connect(&m_model, &AppModel::transcriptionChanged, this, [this](const QString& recording) {
        if (recording == m_audioURL)
            rebuild();
    });
    rebuild();
}

std::optional<AppModel::TranscriptionState> TranscriptionStatusView::state() const
{
    const auto found = m_model.transcriptions().find(m_audioURL);
    if (found == m_model.transcriptions().end())
        return std::nullopt;
    return *found;
}

QString TranscriptionStatusView::displayName(const ModelChoice& choice) const
{
    return m_services.catalog ? m_services.catalog->displayName(choice, Capability::transcription)
                              : pm::displayName(choice.route, choice.model);
}

void TranscriptionStatusView::rebuild()
{
    const std::optional<AppModel::TranscriptionState> current = state();
    m_choice.follow(current);
    m_slot->set(content(current));
}

QWidget* TranscriptionStatusView::content(const std::optional<AppModel::TranscriptionState>& state)
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    using Kind = AppModel::TranscriptionState::Kind;
    if (!state) {
        layout->addWidget(PanelLabels::secondary(tr("Not transcribed"), content));
        addRetryRow(layout, tr("Transcribe"), std::nullopt);
        return content;
    }
    switch (state->kind) {
    case Kind::countdown:
        addCountdown(layout, state->until);
        break;
    case Kind::running: {
        auto* row = new QHBoxLayout;
        row->addWidget(new TranscriptionProgressView(state->progress, content), 1);
        row->addSpacing(8);
        row->addWidget(PanelButtons::button(tr("Cancel"), tr("Cancel the transcription in progress"), cancelling(),
                                            content));
        layout->addLayout(row);
        break;
    }
    case Kind::done:
        addDone(layout, state->url);
        break;
    case Kind::failed:
        addFailed(layout, *state);
        break;
    case Kind::cancelled:
        layout->addWidget(PanelLabels::secondary(tr("Transcription cancelled"), content));
        addRetryRow(layout, tr("Transcribe"), std::nullopt);
        break;
    }
    return content;
}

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
    auto openFile = m_services.openFile;
    auto showSpeakers = m_services.windows.showSpeakers;
    const QString audioURL = m_audioURL;
    layout->addLayout(PanelButtons::trailingRow(
        {PanelButtons::button(tr("Open"), tr("Open the transcript in your text editor"),
                              openFile ? std::function<void()>([openFile, transcript] { openFile(transcript); })
                                       : std::function<void()>(),
                              parent),
         PanelButtons::button(tr("Name Speakers…"), tr("Listen to each speaker and give them their name"),
                              showSpeakers ? std::function<void()>([showSpeakers, audioURL] { showSpeakers(audioURL); })
                                           : std::function<void()>(),
                              parent)}));
    layout->addWidget(new AnalysisStatusRow(m_model, m_audioURL, m_operations, m_services, parent));
}

void TranscriptionStatusView::addFailed(QBoxLayout* layout, const AppModel::TranscriptionState& state)
{
    QWidget* parent = layout->parentWidget();
    auto* failure = new QVBoxLayout;
    failure->setSpacing(6);
    StatusLabel* warning = StatusLabel::warning(state.message, parent);
    warning->setWrapping(true);
    failure->addWidget(warning);
    auto* fix = new QHBoxLayout;
    const AppWindows windows = m_services.windows;
    if (state.settingsTab) {
        fix->addStretch(1);
        fix->addWidget(PanelButtons::setUpModel(windows, *state.settingsTab, parent));
    } else if (state.accountLink) {
        const RecorderPanelServices services = m_services;
        const QUrl url = state.accountLink->url;
        fix->addWidget(PanelButtons::link(state.accountLink->title, url.toString(),
                                          [services, url] { services.openLink(url); }, parent));
        fix->addStretch(1);
    } else {
        ActivityFilter filter;
        filter.searchText = FilePaths::nameWithoutExtension(m_audioURL);
        fix->addWidget(new ShowInActivityButton(filter, windows, parent));
        fix->addStretch(1);
    }
    failure->addLayout(fix);
    layout->addLayout(failure);
    if (state.suggestion) {
        //: %1 a model's name
        layout->addLayout(PanelButtons::trailingRow({PanelButtons::button(
            tr("Transcribe With %1").arg(displayName(*state.suggestion)),
            tr("Transcribe this recording with a model that keeps no data"), transcribing(state.suggestion),
            parent)}));
        return;
    }
    addRetryRow(layout, tr("Try Again"), tr("Try the transcription again"));
}

void TranscriptionStatusView::addRetryRow(QBoxLayout* layout, const QString& title, const std::optional<QString>& help)
{
    QWidget* parent = layout->parentWidget();
    auto* row = new QHBoxLayout;
    if (m_services.catalog) {
        auto* picker = new TranscriptionModelPicker(m_choice, m_model.settings(), m_browseModels,
                                                    *m_services.catalog, m_services.signedIn, parent);
        picker->setMaximumWidth(kPickerWidth);
        connect(picker, &ModelPicker::setUpModelRequested, this,
                [windows = m_services.windows] { windows.openSettings(SettingsNavigation::Tab::models); });
        // Right-aligned in all the room the button leaves, up to its ideal width: narrower, it cuts
        // the model's name at its end.
        row->addWidget(picker, 1, Qt::AlignRight);
    } else {
        row->addStretch(1);
    }
    std::function<void()> run;
    if (m_operations.transcribe)
        run = [this] { m_operations.transcribe(m_audioURL, m_choice.model()); };
    QPushButton* button = PanelButtons::button(title, help.value_or(transcribeHelp()), run, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(button);
    layout->addLayout(row);
    if (help)
        return;
    auto updateHelp = [this, button] { button->setToolTip(transcribeHelp()); };
    connect(&m_choice, &TranscriptionModelChoice::modelChanged, button, updateHelp);
    connect(&m_model.settings(), &AppSettings::transcriptionModelChanged, button, updateHelp);
}

QString TranscriptionStatusView::transcribeHelp() const
{
    //: %1 a transcription model's name
    return tr("Transcribe this recording with %1")
        .arg(displayName(m_choice.model().value_or(m_model.settings().transcriptionModel())));
}

std::function<void()> TranscriptionStatusView::transcribing(const std::optional<ModelChoice>& model) const
{
    if (!m_operations.transcribe)
        return {};
    return [transcribe = m_operations.transcribe, audioURL = m_audioURL, model] { transcribe(audioURL, model); };
}

std::function<void()> TranscriptionStatusView::cancelling() const
{
    if (!m_operations.cancelTranscription)
        return {};
    return [cancel = m_operations.cancelTranscription, audioURL = m_audioURL] { cancel(audioURL); };
}

} // namespace pm
