#include "UI/RecorderPanelView.h"

#include "Foundation/DurationText.h"
#include "UI/DiscardConfirmation.h"
#include "UI/ConsentMessageRow.h"
#include "UI/LevelRows.h"
#include "UI/MicrophonePicker.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/PanelHeaderButton.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecordingNotice.h"
#include "UI/Spinner.h"
#include "UI/Symbol.h"
#include "UI/TickingLabel.h"
#include "UI/TitleEditor.h"
#include "UI/TranscriptionStatusView.h"
#include "UI/WarningList.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kSymbolSize = 20;

QWidget* column(QWidget* parent, int spacing)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

QLabel* passThrough(QLabel* label)
{
    // Clicks on the header's texts reach the panel, which starts a drag.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}


} // namespace

RecorderPanelView::RecorderPanelView(AppModel& model, RecorderPanelState& panelState, RecorderOperations operations,
                                     RecorderPanelServices services, std::function<void()> sendBehind,
                                     QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panelState(panelState)
    , m_operations(std::move(operations))
    , m_services(std::move(services))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_symbol = Symbol::label(m_model.recorderSymbol(), m_model.recorderTint(), kSymbolSize, this);
    m_symbol->setFixedWidth(26);
    header->addWidget(m_symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = passThrough(PanelLabels::wrapped(QString(), this));
    QFont headline = m_title->font();
    headline.setBold(true);
    m_title->setFont(headline);
    m_subtitle = passThrough(new QLabel(this));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    header->addSpacing(8);
    auto* behind = new PanelHeaderButton("square.2.layers.3d.bottom.filled"_symbol, this);
    behind->setToolTip(tr("Send the Mini Recorder behind other windows; a click on it brings it back"));
    behind->setAccessibleName(tr("Send the Mini Recorder behind other windows"));
    behind->setEnabled(static_cast<bool>(sendBehind));
    connect(behind, &QAbstractButton::clicked, this, std::move(sendBehind));
    m_hide = new PanelHeaderButton("xmark"_symbol, this);
    connect(m_hide, &QAbstractButton::clicked, this, [this] {
        if (m_operations.hidePanel)
            m_operations.hidePanel();
    });
    header->addWidget(behind);
    header->addWidget(m_hide);
    layout->addLayout(header);
    m_content.emplace(layout);
    m_warnings.emplace(layout);

    connect(&m_model, &AppModel::stateChanged, this, &RecorderPanelView::stateChanged);
    connect(&m_model, &AppModel::currentMeetingChanged, this, &RecorderPanelView::showHeader);
    connect(&m_model, &AppModel::keptTracksChanged, this, [this] {
        showHeader();
        rebuild();
    });
    connect(&m_model, &AppModel::warningsChanged, this, &RecorderPanelView::showWarnings);
    connect(&m_model, &AppModel::recordingTitleChanged, this, &RecorderPanelView::rebuild);
    connect(&m_model, &AppModel::awaitingRecordingNoticeChanged, this, &RecorderPanelView::rebuild);
    connect(&m_model, &AppModel::microphoneNameChanged, this, &RecorderPanelView::rebuild);
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::outputFolderChanged, this, &RecorderPanelView::showHeader);
    connect(&settings, &AppSettings::recordingNoticeAcknowledgedChanged, this, &RecorderPanelView::rebuild);
    connect(&settings, &AppSettings::showConsentMessageChanged, this, &RecorderPanelView::rebuild);
    connect(&settings, &AppSettings::consentMessageChanged, this, &RecorderPanelView::rebuild);
    connect(&m_panelState, &RecorderPanelState::openedOrClosed, this, &RecorderPanelView::rebuild);
    showHeader();
    rebuild();
    showWarnings();
}

QSize RecorderPanelView::wantedSize() const
{
    QLayout* content = layout();
    content->activate();
    const int height = content->hasHeightForWidth() ? content->totalHeightForWidth(kWidth)
                                                     : content->totalSizeHint().height();
    return {kWidth, height};
}

QString RecorderPanelView::hideHelp(const AppModel::RecorderState& state)
{
    return state.kind == AppModel::RecorderState::Kind::recording ? tr("Hide the Mini Recorder (recording continues)")
                                                                   : tr("Hide the Mini Recorder");
}

bool RecorderPanelView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        Q_EMIT sizeChanged();
    return handled;
}

void RecorderPanelView::stateChanged()
{
    // A question or a title being edited belongs to the state that is gone.
    m_panelState.cancel();
    showHeader();
    rebuild();
}

void RecorderPanelView::showHeader()
{
    Symbol::show(m_symbol, m_model.recorderSymbol(), m_model.recorderTint(), kSymbolSize);
    m_title->setText(m_model.recorderTitle());
    m_subtitle->setText(m_model.recorderSubtitle());
    const QString help = hideHelp(m_model.state());
    m_hide->setToolTip(help);
    m_hide->setAccessibleName(help);
}

void RecorderPanelView::rebuild()
{
    QWidget* shown = content();
    settle(shown);
    m_content->set(shown);
    Q_EMIT sizeChanged();
}

void RecorderPanelView::showWarnings()
{
    const QList<AppWarning>& warnings = m_model.warnings();
    QWidget* list = warnings.isEmpty() ? nullptr : new WarningList(warnings, m_services.windows, this);
    if (list)
        settle(list);
    m_warnings->set(list);
    Q_EMIT sizeChanged();
}

void RecorderPanelView::settle(QWidget* content)
{
    // Only the title editor takes the keyboard focus; the panel never asks for it otherwise.
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);
    for (QComboBox* box : content->findChildren<QComboBox*>())
        box->setFocusPolicy(Qt::NoFocus);
}

QWidget* RecorderPanelView::content()
{
    const AppModel::RecorderState& state = m_model.state();
    using Kind = AppModel::RecorderState::Kind;
    switch (state.kind) {
    case Kind::idle:
    case Kind::starting:
        return idle();
    case Kind::recording:
        return recording(state.since);
    case Kind::saving:
        return saving();
    case Kind::saved:
        return saved(state.url);
    case Kind::failed:
        return failed(state.message);
    }
    return nullptr;
}

QWidget* RecorderPanelView::idle()
{
    if (m_model.awaitingRecordingNotice()) {
        return new RecordingNotice(
            m_model.settings(), tr("I Understand, Record"), tr("Start recording; the notice isn't shown again"),
            [this] { m_model.setAwaitingRecordingNotice(false); }, m_operations.acknowledgeRecordingNotice,
            m_services, this);
    }
    QWidget* offer = column(this, 12);
    QComboBox* picker = MicrophonePicker::comboBox(m_model, m_model.settings(), offer);
    picker->setToolTip(tr("The microphone to record along with the system audio"));
    offer->layout()->addWidget(picker);
    QPushButton* record = PanelButtons::button(tr("Record"), tr("Start recording your microphone and the system audio"),
                                               m_operations.startRecording, offer);
    record->setIcon(SymbolIcons::icon("record.circle"_symbol));
    record->setDefault(true);
    record->setMinimumHeight(32);
    record->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    record->setStyleSheet(QStringLiteral("QPushButton { background: #ff3b30; color: white; border-radius: 6px; }"
                                         "QPushButton:disabled { background: #ffb3ae; }"));
    if (m_model.state().kind == AppModel::RecorderState::Kind::starting)
        record->setEnabled(false);
    offer->layout()->addWidget(record);
    return offer;
}

QWidget* RecorderPanelView::recording(const QDateTime& since)
{
    QWidget* rows = column(this, 10);
    auto* layout = static_cast<QVBoxLayout*>(rows->layout());
    layout->addWidget(titleRow(m_model.recordingTitle().value_or(tr("Recording")), rows));

    auto* timerRow = new QHBoxLayout;
    auto* timer = new TickingLabel(
        [since](const QDateTime& now) {
            return DurationText::hoursMinutesSeconds(DurationText::elapsedSeconds(since, now));
        },
        *m_services.clock, m_services.countdowns, rows);
    timer->setObjectName(QStringLiteral("timer"));
    QFont large = timer->font();
    large.setPointSize(26);
    large.setWeight(QFont::DemiBold);
    large.setStyleHint(QFont::Monospace);
    timer->setFont(large);
    timerRow->addWidget(timer);
    timerRow->addStretch(1);
    QPushButton* stop = PanelButtons::button(tr("Stop"), tr("Stop and save the recording"), m_operations.stopRecording,
                                             rows);
    stop->setIcon(SymbolIcons::icon("stop.fill"_symbol));
    stop->setMinimumHeight(32);
    timerRow->addWidget(stop);
    layout->addLayout(timerRow);

    if (QWidget* notice = noticeOrConsent(rows))
        layout->addWidget(notice);
    if (QWidget* discard = discardRow(tr("Discard this recording? It stops, and what's been recorded goes to the Trash."),
                                      rows))
        layout->addWidget(discard);
    layout->addWidget(new LevelRows(m_model.levels(), m_model.microphoneName(), &m_model.settings(), &m_model, rows));
    return rows;
}

QWidget* RecorderPanelView::noticeOrConsent(QWidget* parent)
{
    const AppSettings& settings = m_model.settings();
    if (!settings.recordingNoticeAcknowledged()) {
        return new RecordingNotice(m_model.settings(), tr("Got It"), tr("The notice isn't shown again"), {},
                                   m_operations.acknowledgeRecordingNotice, m_services, parent);
    }
    if (settings.showConsentMessage())
        return new ConsentMessageRow(settings.consentMessageText(), m_services, parent);
    return nullptr;
}

QWidget* RecorderPanelView::saving()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(Spinner::make(row));
    QLabel* text = PanelLabels::wrapped(tr("Mixing your microphone and the system audio into an .m4a file…"), row);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text, 1);
    return row;
}

QWidget* RecorderPanelView::saved(const QString& file)
{
    QWidget* rows = column(this, 10);
    auto* layout = static_cast<QVBoxLayout*>(rows->layout());
    layout->addWidget(titleRow(QFileInfo(file).fileName(), rows));
    if (!m_panelState.editedTitle()) {
        const auto show = m_services.showInFileManager;
        const auto open = m_services.openFile;
        layout->addLayout(PanelButtons::row(
            {PanelButtons::button(
                 tr("Show in File Manager"), tr("Show the recording in the file manager"),
                 show ? std::function<void()>([show, file] { show(file); }) : std::function<void()>(), rows),
             PanelButtons::button(
                 tr("Play"), tr("Play the recording in your audio player"),
                 open ? std::function<void()>([open, file] { open(file); }) : std::function<void()>(), rows)},
            {PanelButtons::button(tr("Done"), tr("Clear it from the Mini Recorder: the recording is kept"),
                                  m_operations.dismissResult, rows)}));
    }
    if (QWidget* discard =
            discardRow(tr("Discard this recording? It goes to the Trash with its transcript, if any, and isn't "
                          "transcribed."),
                       rows))
        layout->addWidget(discard);
    std::function<void()> browse;
    if (const auto models = m_services.windows.browseTranscriptionModels)
        browse = [models, file] { models(file); };
    layout->addWidget(new TranscriptionStatusView(m_model, file, browse, m_operations, m_services, rows));
    return rows;
}

QWidget* RecorderPanelView::failed(const QString& message)
{
    QWidget* rows = column(this, 10);
    QLabel* text = PanelLabels::wrapped(message, rows);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->layout()->addWidget(text);
    auto* buttons = new QHBoxLayout;
    if (m_model.keptTracks()) {
        buttons->addWidget(PanelButtons::button(tr("Show Raw Tracks"),
                                                tr("Show the tracks that were kept, in the file manager"),
                                                m_operations.showKeptTracks, rows));
    }
    buttons->addStretch(1);
    buttons->addWidget(PanelButtons::button(tr("Dismiss"), tr("Clear this message from the Mini Recorder"),
                                            m_operations.dismissResult, rows));
    static_cast<QVBoxLayout*>(rows->layout())->addLayout(buttons);
    return rows;
}

QWidget* RecorderPanelView::titleRow(const QString& title, QWidget* parent)
{
    if (m_panelState.editedTitle())
        return new TitleEditor(m_panelState, m_operations.renameRecording, parent);
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* text = PanelLabels::wrapped(title, row);
    text->setObjectName(QStringLiteral("title"));
    QFont medium = text->font();
    medium.setWeight(QFont::Medium);
    text->setFont(medium);
    layout->addWidget(text, 1);
    layout->addSpacing(8);
    if (!m_panelState.confirmingDiscard()) {
        auto* rename = new QToolButton(row);
        rename->setIcon(SymbolIcons::icon("pencil"_symbol));
        rename->setText(QStringLiteral("✎"));
        rename->setAutoRaise(true);
        rename->setAccessibleName(tr("Rename"));
        const bool enabled = m_operations.allowsDiscard();
        rename->setEnabled(enabled);
        rename->setToolTip(enabled ? tr("Rename the recording")
                                   : tr("Can't rename while the transcript or an answer to a prompt is being written"));
        connect(rename, &QToolButton::clicked, this, [this] {
            const std::optional<QString> offered =
                m_operations.titleToRename ? m_operations.titleToRename() : std::nullopt;
            m_panelState.editTitle(offered.value_or(QString()));
        });
        layout->addWidget(rename, 0, Qt::AlignTop);
    }
    return row;
}

QWidget* RecorderPanelView::discardRow(const QString& question, QWidget* parent)
{
    if (m_panelState.confirmingDiscard()) {
        return new DiscardConfirmation(
            question, [this] { m_panelState.cancel(); },
            [this] {
                // Checked again: a job may have started since the question was asked.
                if (m_operations.allowsDiscard() && m_operations.discard)
                    m_operations.discard();
            },
            parent);
    }
    if (m_panelState.editedTitle())
        return nullptr;
    const bool enabled = m_operations.allowsDiscard();
    QString help = tr("Can't discard while the transcript or an answer to a prompt is being written");
    if (enabled) {
        help = m_model.state().kind == AppModel::RecorderState::Kind::recording
                   ? tr("Stop without saving")
                   : tr("Move it to the Trash, with its transcript");
    }
    QPushButton* discard =
        PanelButtons::button(tr("Discard Recording"), help, [this] { m_panelState.confirmDiscard(); }, parent);
    discard->setEnabled(enabled);
    return discard;
}

} // namespace pm
