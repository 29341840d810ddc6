/*
 * Builds the recorder's widgets and ties them to the view model's values. The constructor sets up
 * a fixed header and two bound rows, one made from the shape and one from the warnings; content()
 * picks the builder for the shape's state. Inside a built row, values that change more often, such
 * as the title, the consent or a button's state, have bindings of their own, so they update
 * without the whole row being made again. Clicks go to the operations, the services or the panel
 * state, and come back as changed values. Size changes leave through sizeChanged, which the
 * panel's owner answers by asking for wantedSize().
 */
#include "UI/RecorderPanelView.h"

#include "Foundation/DurationText.h"
#include "UI/ConsentMessageRow.h"
#include "UI/ContentSlot.h"
#include "UI/DiscardConfirmation.h"
#include "UI/LevelRows.h"
#include "UI/MicrophonePicker.h"
#include "UI/PanelButtons.h"
#include "UI/PanelHeaderButton.h"
#include "UI/PanelLabels.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace pm {

namespace {

using Content = RecorderPanelViewModel::Content;
using Interaction = RecorderPanelViewModel::Interaction;
using Consent = RecorderPanelViewModel::Consent;

constexpr int kRecorderSymbolSize = 20;

QWidget* column(QWidget* parent, int spacing)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// The cast is unchecked, so the widget must come from column(), which gives it a QVBoxLayout.
QBoxLayout* boxOf(QWidget* widget)
{
    return static_cast<QBoxLayout*>(widget->layout());
}

QLabel* passThrough(QLabel* label)
{
    // Clicks on the header's texts reach the panel, which starts a drag.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The binding of a button to its state.
auto controlled(QWidget* control)
{
    // The lambda keeps a bare pointer to the control. Callers therefore bind it with the same
    // control as owner, so the binding doesn't outlive the widget it writes to.
    return [control](const ControlState& state) { state.applyTo(control); };
}

} // namespace

// The operations are moved into the view model, so the rows read them back through
// m_viewModel.operations(); the parameter is empty of use once the body starts.
RecorderPanelView::RecorderPanelView(AppModel& model, RecorderPanelState& panelState, RecorderOperations operations,
                                     RecorderPanelServices services, std::function<void()> sendBehind,
                                     QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panelState(panelState)
    , m_services(std::move(services))
    , m_viewModel(model, panelState, std::move(operations))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(14);
    // Without this the layout could impose its own minimum size on the view; the size is decided
    // through wantedSize() instead.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    makeHeader(layout, std::move(sendBehind));
    bindRow(this, layout, &Values::shape, [this](const Shape& shape) { return content(shape); });
    bindRow(this, layout, &Values::warnings, [this](const QList<AppWarning>& warnings) -> QWidget* {
        return warnings.isEmpty() ? nullptr : new WarningList(warnings, m_services.windows, this);
    });
    connect(&m_viewModel.values(), &ViewModelBase::updated, this, &RecorderPanelView::sizeChanged);
}

// The width is a constant and only the height follows the content. Of the 320 wide, the two
// paddings of 16 leave 288 for the rows, and wrapped labels take their height from that width.
QSize RecorderPanelView::wantedSize() const
{
    QLayout* content = layout();
    // Brings an invalidated layout up to date first, so that rows just added or removed count in
    // the height.
    content->activate();
    const int height = content->hasHeightForWidth() ? content->totalHeightForWidth(kWidth)
                                                     : content->totalSizeHint().height();
    return {kWidth, height};
}

bool RecorderPanelView::event(QEvent* event)
{
    // The base class handles the request before sizeChanged goes out, so listeners measure after
    // the widget has dealt with it. This catches changes inside a row, such as a label that wraps
    // onto one more line, which need not come from a view model update.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        Q_EMIT sizeChanged();
    return handled;
}

template <typename Part, typename Make>
void RecorderPanelView::bindRow(QWidget* owner, QBoxLayout* layout, Part Values::*part, Make make)
{
    // Shared with the bound function below, which keeps the slot alive after bindRow() returns and
    // reuses it for each new row.
    auto slot = std::make_shared<ContentSlot>(layout);
    m_viewModel.values().bind(owner, part, [this, slot, make = std::move(make)](const Part& value) {
        QWidget* row = make(value);
        // A maker may return null for "no row now"; there is then nothing to settle, and the slot
        // is set to null. Rows nested with their own bindRow() are settled by that call, also when
        // they are made later than the row around them.
        if (row)
            settle(row);
        slot->set(row);
    });
}

void RecorderPanelView::makeHeader(QBoxLayout* layout, std::function<void()> sendBehind)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    QLabel* symbol = Symbol::label(m_model.recorderSymbol(), m_model.recorderTint(), kRecorderSymbolSize, this);
    // Wider than the 20 of the symbol, and fixed, so the texts beside it don't shift sideways when
    // the state's symbol changes.
    symbol->setFixedWidth(26);
    header->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* title = passThrough(PanelLabels::wrapped(QString(), this));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    QLabel* subtitle = passThrough(new QLabel(this));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    subtitle->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    header->addLayout(texts, 1);
    header->addSpacing(8);
    auto* behind = new PanelHeaderButton("square.2.layers.3d.bottom.filled"_symbol, this);
    behind->setToolTip(tr("Send the Mini Recorder behind other windows; a click on it brings it back"));
    behind->setAccessibleName(tr("Send the Mini Recorder behind other windows"));
    // Read before the function is moved into the connection on the next line; swapping the two
    // would test a moved-from function. With no function given the button is disabled, so a click
    // can't call an empty one.
    behind->setEnabled(static_cast<bool>(sendBehind));
    connect(behind, &QAbstractButton::clicked, this, std::move(sendBehind));
    auto* hide = new PanelHeaderButton("xmark"_symbol, this);
    connect(hide, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.operations().hidePanel)
            m_viewModel.operations().hidePanel();
    });
    header->addWidget(behind);
    header->addWidget(hide);
    layout->addLayout(header);
    // Title and subtitle start empty and get their texts here. The hide button shows just a
    // symbol, so its help text also serves as its accessible name and changes with the state.
    m_viewModel.values().bind(this, &Values::header,
                              [symbol, title, subtitle, hide](const RecorderPanelViewModel::Header& shown) {
                                  Symbol::show(symbol, shown.symbol, shown.tint, kRecorderSymbolSize);
                                  title->setText(shown.title);
                                  subtitle->setText(shown.subtitle);
                                  hide->setToolTip(shown.hideHelp);
                                  hide->setAccessibleName(shown.hideHelp);
                              });
}

// Reaches the buttons and boxes below the given widget at any depth, but not the widget itself:
// findChildren() leaves its starting object out. A row that is itself a button, with nothing
// around it, would keep its own focus policy.
void RecorderPanelView::settle(QWidget* content)
{
    // A click never takes the keyboard focus from the window the user works in; Tab, once the
    // panel was made active, reaches every control.
    for (QAbstractButton* button : content->findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::TabFocus);
    for (QComboBox* box : content->findChildren<QComboBox*>())
        box->setFocusPolicy(Qt::TabFocus);
}

QWidget* RecorderPanelView::content(const Shape& shape)
{
    switch (shape.content) {
    case Content::offer:
        return offer();
    case Content::notice: {
        QWidget* rows = column(this, 0);
        // The consent has its own binding inside the row, so a changed message replaces just the
        // notice. The spacing of 0 in column() is enough, as the column holds this one row.
        bindRow(rows, boxOf(rows), &Values::consent, [this](const Consent& consent) { return notice(consent); });
        return rows;
    }
    case Content::recording:
        return recording(shape);
    case Content::saving:
        return saving();
    case Content::saved:
        return saved(shape);
    case Content::failed:
        return failed();
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new state is added without a case.
    return nullptr;
}

QWidget* RecorderPanelView::notice(const Consent& consent)
{
    // This notice stands before a recording and so gets a cancel callback; the one in
    // noticeOrConsent() appears while recording runs and passes an empty function in that place.
    // Both acknowledge through the same operation.
    return new RecordingNotice(consent.message, tr("I Understand, Record"),
                               tr("Start recording; the notice isn't shown again"),
                               [this] { m_viewModel.cancelRecordingNotice(); },
                               m_viewModel.operations().acknowledgeRecordingNotice, m_services, this);
}

QWidget* RecorderPanelView::offer()
{
    QWidget* offer = column(this, 12);
    QComboBox* picker = MicrophonePicker::comboBox(m_model, m_model.settings(), offer);
    picker->setToolTip(tr("The microphone to record along with the system audio"));
    offer->layout()->addWidget(picker);
    QPushButton* record =
        PanelButtons::button(tr("Record"), QString(), m_viewModel.operations().startRecording, offer);
    record->setIcon(SymbolIcons::icon("record.circle"_symbol));
    record->setDefault(true);
    record->setMinimumHeight(32);
    record->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The sheet replaces the native background, so the disabled look has to be given here as well;
    // otherwise a disabled button would stay fully red.
    record->setStyleSheet(QStringLiteral("QPushButton { background: #ff3b30; color: white; border-radius: 6px; }"
                                         "QPushButton:disabled { background: #ffb3ae; }"));
    m_viewModel.values().bind(record, &Values::record, controlled(record));
    offer->layout()->addWidget(record);
    return offer;
}

QWidget* RecorderPanelView::recording(const Shape& shape)
{
    QWidget* rows = column(this, 10);
    QBoxLayout* layout = boxOf(rows);
    layout->addWidget(titleRow(shape, rows));

    auto* timerRow = new QHBoxLayout;
    auto* timer = new TickingLabel(
        [since = shape.since](const QDateTime& now) {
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
    QPushButton* stop = PanelButtons::button(tr("Stop"), tr("Stop and save the recording"),
                                             m_viewModel.operations().stopRecording, rows);
    stop->setIcon(SymbolIcons::icon("stop.fill"_symbol));
    stop->setMinimumHeight(32);
    timerRow->addWidget(stop);
    layout->addLayout(timerRow);

    // Called between the timer and the discard row because the calls run in the order the rows
    // appear. The lambda takes the column as parent for the notice, and the binding lasts as long
    // as that column.
    bindRow(rows, layout, &Values::consent, [this, rows](const Consent& consent) { return noticeOrConsent(consent, rows); });
    // Null while the title is being edited, and then no row is added.
    if (QWidget* discard = discardRow(
            shape, tr("Discard this recording? It stops, and what's been recorded goes to the Trash."), rows))
        layout->addWidget(discard);
    auto* levels = new LevelRows(m_model.levels(), std::nullopt, &m_model.settings(), &m_model, rows);
    // The microphone's name can change during a recording; binding it to the level rows changes
    // the label without making the meters and the timer again.
    m_viewModel.values().bind(levels, &Values::microphoneTitle,
                              [levels](const QString& title) { levels->setMicrophoneTitle(title); });
    layout->addWidget(levels);
    return rows;
}

// An unacknowledged notice comes first and carries the consent message with it. Once acknowledged,
// a message gets a plain row of its own, and with no message there is no row at all.
QWidget* RecorderPanelView::noticeOrConsent(const Consent& consent, QWidget* parent)
{
    if (!consent.noticeAcknowledged) {
        return new RecordingNotice(consent.message, tr("Got It"), tr("The notice isn't shown again"), {},
                                   m_viewModel.operations().acknowledgeRecordingNotice, m_services, parent);
    }
    if (consent.message)
        return new ConsentMessageRow(*consent.message, m_services, parent);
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

QWidget* RecorderPanelView::saved(const Shape& shape)
{
    // Copied because the button callbacks run long after this call, when the shape it was given
    // may be gone.
    const QString file = shape.url;
    QWidget* rows = column(this, 10);
    QBoxLayout* layout = boxOf(rows);
    layout->addWidget(titleRow(shape, rows));
    // While the title is edited these buttons are left out. During the discard question they stay,
    // since only the editing state is tested.
    if (shape.interaction != Interaction::editingTitle) {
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
                                  m_viewModel.operations().dismissResult, rows)}));
    }
    if (QWidget* discard =
            discardRow(shape,
                       tr("Discard this recording? It goes to the Trash with its transcript, if any, and isn't "
                          "transcribed."),
                       rows))
        layout->addWidget(discard);
    // Stays empty when there are no windows to open, so the status view can tell that browsing
    // isn't on offer.
    std::function<void()> browse;
    if (AppWindows* windows = m_services.windows)
        browse = [windows, file] { windows->browseTranscriptionModels(file); };
    layout->addWidget(new TranscriptionStatusView(m_model, file, browse, m_viewModel.operations().commands, m_services, rows));
    return rows;
}

QWidget* RecorderPanelView::failed()
{
    QWidget* rows = column(this, 10);
    QLabel* text = PanelLabels::wrapped(QString(), rows);
    // Lets the user select the failure's text and copy it, for instance into a message asking for
    // help.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_viewModel.values().bind(text, &Values::failure, [text](const QString& message) { text->setText(message); });
    rows->layout()->addWidget(text);
    auto* buttons = new QHBoxLayout;
    QPushButton* keptTracks = PanelButtons::button(tr("Show Raw Tracks"),
                                                   tr("Show the tracks that were kept, in the file manager"),
                                                   m_viewModel.operations().showKeptTracks, rows);
    // A hidden button takes no room in the layout, and the stretch after it keeps Dismiss at the
    // far end in both cases.
    m_viewModel.values().bind(keptTracks, &Values::keptTracks, [keptTracks](bool kept) { keptTracks->setVisible(kept); });
    buttons->addWidget(keptTracks);
    buttons->addStretch(1);
    buttons->addWidget(PanelButtons::button(tr("Dismiss"), tr("Clear this message from the Mini Recorder"),
                                            m_viewModel.operations().dismissResult, rows));
    boxOf(rows)->addLayout(buttons);
    return rows;
}

// Gives either the editor or the title with its pencil, never both. The interaction is part of the
// shape, so opening or closing the editor makes the whole row again through the shape's binding.
QWidget* RecorderPanelView::titleRow(const Shape& shape, QWidget* parent)
{
    if (shape.interaction == Interaction::editingTitle) {
        auto* editor = new TitleEditor(
            m_panelState,
            [this](const QString& title, const TitleEditor::Done& done) { m_viewModel.rename(title, done); }, parent);
        // Whether the rename can be committed is pushed into the open editor, which therefore
        // isn't replaced and keeps what the user is typing.
        m_viewModel.values().bind(editor, &Values::commitRename,
                                  [editor](const ControlState& rename) { editor->allowRename(rename); });
        return editor;
    }
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* text = PanelLabels::wrapped(QString(), row);
    text->setObjectName(QStringLiteral("title"));
    QFont medium = text->font();
    medium.setWeight(QFont::Medium);
    text->setFont(medium);
    m_viewModel.values().bind(text, &Values::title, [text](const QString& title) { text->setText(title); });
    layout->addWidget(text, 1);
    layout->addSpacing(8);
    // No pencil beside the discard question: editTitle() on the panel state begins with cancel(),
    // so opening the editor would close the question.
    if (shape.interaction != Interaction::confirmingDiscard) {
        auto* rename = new QToolButton(row);
        rename->setIcon(SymbolIcons::icon("pencil"_symbol));
        // By default a QToolButton with an icon shows the icon alone; this text appears only if
        // the icon turns out null.
        rename->setText(QStringLiteral("✎"));
        rename->setAutoRaise(true);
        rename->setAccessibleName(tr("Rename"));
        m_viewModel.values().bind(rename, &Values::rename, controlled(rename));
        connect(rename, &QToolButton::clicked, this, [this] { m_viewModel.editTitle(); });
        layout->addWidget(rename, 0, Qt::AlignTop);
    }
    return row;
}

// Discarding takes two clicks. The button at the end only opens the question in the panel state;
// the new shape then brings the confirmation here, and its own button runs the discard. While the
// title is edited there is neither.
QWidget* RecorderPanelView::discardRow(const Shape& shape, const QString& question, QWidget* parent)
{
    if (shape.interaction == Interaction::confirmingDiscard) {
        auto* confirmation = new DiscardConfirmation(
            question, [this] { m_panelState.cancel(); }, [this] { m_viewModel.discard(); }, parent);
        // The confirming button follows its own value, separate from the one of the button that
        // asks, so it can be disabled while the question is open.
        m_viewModel.values().bind(confirmation->discardButton(), &Values::confirmDiscard,
                                  controlled(confirmation->discardButton()));
        return confirmation;
    }
    if (shape.interaction == Interaction::editingTitle)
        return nullptr;
    QPushButton* discard =
        PanelButtons::button(tr("Discard Recording"), QString(), [this] { m_panelState.confirmDiscard(); }, parent);
    m_viewModel.values().bind(discard, &Values::discard, controlled(discard));
    return discard;
}

} // namespace pm
