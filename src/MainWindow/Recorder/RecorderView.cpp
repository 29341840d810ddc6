/*
 * Lays out the recorder pane as a scrolling column of limited width and keeps it in step with
 * RecorderViewModel. Two kinds of binding do this: bindRow() makes a whole row anew from its
 * value, as for the main controls, while plain bindings push texts, flags and selections into
 * widgets that stay. User actions leave through the operations, the services, the navigation, the
 * settings or the app model. Model readiness is read again by refreshReadiness() when the pane is
 * shown, a window gains focus, or the account state or model setting changes.
 */
#include "MainWindow/Recorder/RecorderView.h"

#include "Library/DroppedAudioFiles.h"
#include "MainWindow/Recorder/DroppedFilesCard.h"
#include "MainWindow/Toolkit/EditableTitle.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Recorder/NoticeBackground.h"
#include "MainWindow/Recorder/RecorderAccountNotice.h"
#include "UI/ContentSlot.h"
#include "UI/LevelRows.h"
#include "UI/MicrophonePicker.h"
#include "UI/PanelButtons.h"
#include "UI/PanelLabels.h"
#include "UI/ShowInActivityButton.h"
#include "UI/Spinner.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"
#include "UI/TickingLabel.h"
#include "UI/TranscriptionStatusView.h"
#include "UI/WarningList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

namespace pm {

namespace {

using RecorderKind = AppModel::RecorderState::Kind;

constexpr int kHeaderSymbolSize = 34;
constexpr int kElapsedPixels = 44;
// Caps both the title and the level rows while recording.
constexpr int kRecordingWidth = 340;

// Pairs with paneBox(): the QVBoxLayout installed here is what makes the cast there valid. Its
// margins are zero, so the gaps inside a stack come from `spacing` and those around it from the
// enclosing layout.
QWidget* paneStack(QWidget* parent, int spacing, Qt::Alignment alignment = {})
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(alignment);
    return widget;
}

// The cast is unchecked, so pass only widgets whose layout is a box layout, as those from
// paneStack() are.
QBoxLayout* paneBox(QWidget* widget)
{
    return static_cast<QBoxLayout*>(widget->layout());
}

// Changes its own copy, so the caller's font stays as it was until the result is set. A 10 point
// font with factor 1.5 comes back at 15 points.
QFont scaledFont(QFont font, qreal factor, QFont::Weight weight)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// Returns its argument so that a new label can be wrapped in the expression that creates it.
QLabel* centredLabel(QLabel* label)
{
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

RecorderView::RecorderView(Objects objects, RecorderOperations operations, RecorderPanelServices services,
                           QWidget* parent)
    : QWidget(parent)
    , m_objects(objects)
    , m_operations(std::move(operations))
    , m_services(std::move(services))
    , m_viewModel(objects.model, m_readiness, objects.account)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The page takes the width of the viewport, so long texts wrap and no horizontal scroll bar is
    // needed. The vertical bar stays on at all times, which keeps the column from changing width
    // when a row appears and the page grows past the window's height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A container: Tab goes to its controls, which it scrolls into sight.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(32, 40, 32, 40);
    m_column = paneStack(page, 28);
    // The column shrinks with a narrow window but stops growing at kColumnWidth. It is added with
    // a vertical alignment only, so the layout centres it in any wider space.
    m_column->setMaximumWidth(kColumnWidth);
    centring->addWidget(m_column, 0, Qt::AlignTop);
    scroll->setWidget(page);

    QBoxLayout* column = paneBox(m_column);
    column->addWidget(header());
    // Only a change of Shape makes the main controls anew. The recording title, the saved name and
    // the failure text are values of their own, bound inside the rows, so a rename changes a text
    // in place and leaves the widgets around it alone.
    bindRow(m_column, column, &Values::shape, [this](const Shape& shape) { return primary(shape); });
    column->addWidget(new DroppedFilesCard(m_objects.dropped, m_column));
    bindRow(m_column, column, &Values::warnings, [this](const QList<AppWarning>& warnings) -> QWidget* {
        return warnings.isEmpty() ? nullptr : new WarningList(warnings, m_services.windows, m_column);
    });
    auto* divider = new QFrame(m_column);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addWidget(sources());
    // The explicit return type is needed: nullptr and the notice pointer would otherwise deduce
    // two different types. Content::none yields no widget at all, so the notice's own hidden,
    // empty form does not arise here.
    bindRow(m_column, column, &Values::account, [this](const RecorderAccountNotice::Shown& shown) -> QWidget* {
        if (shown.content == RecorderAccountNotice::Content::none)
            return nullptr;
        // Stays empty when there is no AppWindows, so the button receives an empty function
        // instead of one that would call through a null pointer. Otherwise the pointer is kept in
        // the closure and must outlive the notice.
        std::function<void()> showAccountSheet;
        if (AppWindows* windows = m_services.windows)
            showAccountSheet = [windows] { windows->showAccountSheet(); };
        return new RecorderAccountNotice(m_objects.account, shown, [this] { setUpModel(); }, showAccountSheet,
                                         m_column);
    });
    bindRow(m_column, column, &Values::setUp, [this](const std::optional<RecorderViewModel::SetUpNotice>& notice) {
        return setUpNotice(notice);
    });
    column->addWidget(panelToggle(), 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Another window may have been where the user fixed the model: look again as ours comes back.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        // Qt also sends this signal with null, when focus leaves the application's windows. The
        // check then waits until one of them has the focus again.
        if (window)
            refreshReadiness();
    });
    // The account state and the chosen model can change while this window keeps the focus, which
    // the focus signal above would not report.
    connect(&m_objects.account, &ParleyminderAccountModel::stateChanged, this, &RecorderView::refreshReadiness);
    connect(&m_objects.model.settings(), &AppSettings::transcriptionModelChanged, this,
            &RecorderView::refreshReadiness);
}

void RecorderView::setUpModel() const
{
    // The tab is read at the click, not when the notice was built, so it matches the view model's
    // current state. Without windows the click does nothing.
    if (m_services.windows)
        m_services.windows->openSettings(m_viewModel.current().setUpTab);
}

void RecorderView::showEvent(QShowEvent* event)
{
    // Covers the first show and each return to the pane within the same window, where no focus
    // change need happen.
    QWidget::showEvent(event);
    refreshReadiness();
}

void RecorderView::refreshReadiness()
{
    m_readiness.refresh(m_objects.model);
}

// Ties one member of Values to one row of a layout. For a new value, `make` builds the widget and
// the slot takes it; null stands for no row, as with an empty warning list. The slot is shared
// with the closure because nothing else holds it after this returns. `make` is stored too, so it
// may capture only what lives as long as the binding, such as the view itself.
template <typename Part, typename Make>
void RecorderView::bindRow(QWidget* owner, QBoxLayout* layout, Part Values::*part, Make make)
{
    auto slot = std::make_shared<ContentSlot>(layout);
    m_viewModel.values().bind(owner, part, [slot, make = std::move(make)](const Part& value) { slot->set(make(value)); });
}

QWidget* RecorderView::header()
{
    QWidget* header = paneStack(m_column, 8);
    QBoxLayout* layout = paneBox(header);
    // Gives the symbol label something to start with and is not kept. The title and subtitle are
    // created empty and get their texts from the binding below.
    const RecorderViewModel::Header& first = m_viewModel.current().header;
    QLabel* symbol = Symbol::label(first.symbol, first.tint, kHeaderSymbolSize, header);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    QLabel* title = centredLabel(new QLabel(header));
    title->setObjectName(QStringLiteral("title"));
    title->setFont(scaledFont(title->font(), 1.5, QFont::DemiBold));
    layout->addWidget(title);
    QLabel* subtitle = centredLabel(new QLabel(header));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(subtitle);
    QPushButton* chooseApps = PanelButtons::link(tr("Choose Apps…"), tr("Choose the apps whose calls are watched"),
                                                 [windows = m_services.windows] {
                                                     // The link is made even without windows, so the
                                                     // pointer is tested at the click, which then does
                                                     // nothing.
                                                     if (windows)
                                                         windows->openSettings(SettingsNavigation::Tab::general);
                                                 },
                                                 header);
    layout->addWidget(chooseApps, 0, Qt::AlignHCenter);
    // The captured labels and the button are children of `header`, the binding's owner, so they
    // live as long as it does.
    m_viewModel.values().bind(header, &Values::header,
                              [symbol, title, subtitle, chooseApps](const RecorderViewModel::Header& shown) {
                                  Symbol::show(symbol, shown.symbol, shown.tint, kHeaderSymbolSize);
                                  title->setText(shown.title);
                                  subtitle->setText(shown.subtitle);
                                  chooseApps->setVisible(shown.choosesApps);
                              });
    return header;
}

QWidget* RecorderView::primary(const Shape& shape)
{
    // Without a default label, compilers can warn when a new kind is not handled here; the return
    // after the switch covers a value outside the enum. Idle and starting get the same widgets, so
    // what differs between them has to come through bindings such as the one on the Record button.
    switch (shape.kind) {
    case RecorderKind::idle:
    case RecorderKind::starting:
        return idle();
    case RecorderKind::recording:
        return recording(shape);
    case RecorderKind::saving:
        return saving();
    case RecorderKind::saved:
        return saved(shape);
    case RecorderKind::failed:
        return failed();
    }
    return nullptr;
}

QWidget* RecorderView::idle()
{
    QWidget* idle = paneStack(m_column, 14, Qt::AlignHCenter);
    QPushButton* record = PanelButtons::button(tr("Record"), QString(), m_operations.startRecording, idle);
    // The symbol is white to match the text colour in the style sheet below, and is drawn for the
    // screen's pixel ratio so that it stays sharp on dense displays.
    record->setIcon(QIcon(Symbol::pixmap("record.circle"_symbol, Qt::white, 18, devicePixelRatioF())));
    record->setMinimumSize(160, 40);
    record->setFont(scaledFont(record->font(), 1.2, QFont::DemiBold));
    record->setDefault(true);
    // The style sheet replaces the platform's drawing of the button, including its disabled look.
    // Without the second rule a disabled button would keep the full red and seem clickable.
    record->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 0 18px; }"
                                         "QPushButton:disabled { background: #ffb3ae; }")
                              .arg(SystemColors::red().name()));
    m_viewModel.values().bind(record, &Values::record, [record](const ControlState& state) { state.applyTo(record); });
    paneBox(idle)->addWidget(record, 0, Qt::AlignHCenter);
    std::function<void()> transcribe;
    if (AppWindows* windows = m_services.windows)
        transcribe = [windows] { windows->transcribeAudioFiles(); };
    paneBox(idle)->addWidget(
        PanelButtons::link(tr("Transcribe Audio File…"),
                           tr("Add an audio or video file's sound to your recordings and transcribe it (Ctrl+O)"),
                           std::move(transcribe), idle),
        0, Qt::AlignHCenter);
    return idle;
}

QWidget* RecorderView::recording(const Shape& shape)
{
    QWidget* rows = paneStack(m_column, 16, Qt::AlignHCenter);
    QBoxLayout* layout = paneBox(rows);
    const RecorderOperations& operations = m_operations;
    auto* title = new EditableTitle(
        m_viewModel.current().recordingTitle, scaledFont(font(), 1.3, QFont::Medium), std::nullopt,
        [problem = operations.problemRenamingRecording](const QString& proposed) -> std::optional<QString> {
            // An empty callback means no objection, so any proposed title passes.
            return problem ? problem(proposed) : std::nullopt;
        },
        [rename = operations.renameRecording](const QString& committed, const EditableTitle::Done& done) {
            // The editor gets its answer on either path: the rename operation is handed `done` to
            // call, and without such an operation it is called at once with no problem to report.
            if (rename)
                rename(committed, done);
            else
                done(std::nullopt);
        },
        rows);
    title->setMaximumWidth(kRecordingWidth);
    // The title given to the constructor is just the first one. Later names arrive here, so the
    // elapsed time and the level rows are not rebuilt for them.
    m_viewModel.values().bind(title, &Values::recordingTitle, [title](const QString& text) { title->setTitle(text); });
    layout->addWidget(title, 0, Qt::AlignHCenter);

    // The start is copied out of `shape`, a reference valid only during this call, while the label
    // keeps asking for its text. The clock is dereferenced here, so m_services.clock must be set
    // before a recording is shown.
    auto* elapsed = new TickingLabel(
        [since = shape.since](const QDateTime& now) { return RecorderViewModel::elapsed(since, now); },
        *m_services.clock, m_services.countdowns, rows);
    elapsed->setObjectName(QStringLiteral("elapsed"));
    QFont large = elapsed->font();
    // A pixel size replaces the point size, so the time is 44 pixels high whatever the base font.
    // The style hint and the family list both ask for digits of equal width, which keeps the
    // centred text from jittering each second.
    large.setPixelSize(kElapsedPixels);
    large.setWeight(QFont::DemiBold);
    large.setStyleHint(QFont::Monospace);
    large.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    elapsed->setFont(large);
    layout->addWidget(elapsed, 0, Qt::AlignHCenter);

    QPushButton* stop = PanelButtons::button(tr("Stop"), tr("Stop and save the recording (Ctrl+Shift+R)"),
                                             m_operations.stopRecording, rows);
    stop->setIcon(SymbolIcons::icon("stop.fill"_symbol));
    stop->setMinimumSize(100, 36);
    layout->addWidget(stop, 0, Qt::AlignHCenter);

    auto* levels = new LevelRows(m_objects.model.levels(), m_objects.model.microphoneName(), nullptr, nullptr, rows);
    levels->setMaximumWidth(kRecordingWidth);
    m_viewModel.values().bind(levels, &Values::microphoneTitle,
                              [levels](const QString& text) { levels->setMicrophoneTitle(text); });
    layout->addWidget(levels);
    return rows;
}

QWidget* RecorderView::saving()
{
    auto* row = new QWidget(m_column);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // This stretch and the one after the text centre the spinner and its text as a pair.
    layout->addStretch(1);
    layout->addWidget(Spinner::make(row));
    QLabel* text = PanelLabels::secondary(tr("Mixing your microphone and the system audio into an .m4a file…"), row);
    layout->addWidget(text);
    layout->addStretch(1);
    return row;
}

QWidget* RecorderView::saved(const Shape& shape)
{
    // A copy for the button closures to own, since `shape` may be gone by the time one is clicked.
    const QString file = shape.url;
    NoticeBackground* card = NoticeBackground::column(m_column);
    QBoxLayout* layout = card->content();
    // Overrides what NoticeBackground::make() set: the inset goes from 12 to 16 and the spacing
    // from 10 to 12.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    QLabel* name = PanelLabels::wrapped(m_viewModel.current().savedName, card);
    name->setObjectName(QStringLiteral("savedName"));
    name->setFont(scaledFont(name->font(), 1.1, QFont::DemiBold));
    m_viewModel.values().bind(name, &Values::savedName, [name](const QString& text) { name->setText(text); });
    layout->addWidget(name);

    MainWindowNavigation& navigation = m_objects.navigation;
    // A missing callback is passed on below as an empty function, not wrapped in a lambda. The
    // wrapped form would look callable and throw std::bad_function_call when clicked.
    const auto show = m_services.showInFileManager;
    layout->addLayout(PanelButtons::row(
        {PanelButtons::button(tr("Show Recording"), tr("Open the recording in this window"),
                              [&navigation, file] { navigation.open(file, false, std::nullopt); }, card),
         PanelButtons::button(tr("Show in File Manager"), tr("Show the recording in the file manager"),
                              show ? std::function<void()>([show, file] { show(file); }) : std::function<void()>(),
                              card)},
        {PanelButtons::button(tr("Done"), tr("Clear it from the recorder: the recording is kept"),
                              m_operations.dismissResult, card)}));
    layout->addWidget(new TranscriptionStatusView(m_objects.model, file, {}, m_operations.commands, m_services, card));
    return card;
}

QWidget* RecorderView::failed()
{
    QWidget* rows = paneStack(m_column, 12);
    QLabel* message = PanelLabels::wrapped(m_viewModel.current().failure, rows);
    message->setObjectName(QStringLiteral("failure"));
    // QLabel otherwise guesses the format, and a message holding something like "<b>" could be
    // read as markup. As plain text it appears letter for letter, and the selection flag below
    // lets the user copy it.
    message->setTextFormat(Qt::PlainText);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_viewModel.values().bind(message, &Values::failure, [message](const QString& text) { message->setText(text); });
    paneBox(rows)->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ShowInActivityButton(
        ActivityFilter{QString(), ActivityEntry::Category::recording, ActivityEntry::Level::warning},
        m_services.windows, rows));
    QPushButton* keptTracks = PanelButtons::button(tr("Show Raw Tracks"),
                                                   tr("Show the tracks that were kept, in the file manager"),
                                                   m_operations.showKeptTracks, rows);
    // The button is built for every failure and only its visibility follows the value, so the row
    // need not be rebuilt when the value changes.
    m_viewModel.values().bind(keptTracks, &Values::keptTracks, [keptTracks](bool kept) { keptTracks->setVisible(kept); });
    buttons->addWidget(keptTracks);
    buttons->addStretch(1);
    buttons->addWidget(PanelButtons::button(tr("Dismiss"), tr("Clear this message from the recorder"),
                                            m_operations.dismissResult, rows));
    paneBox(rows)->addLayout(buttons);
    return rows;
}

QWidget* RecorderView::sources()
{
    auto* sources = new QWidget(m_column);
    auto* grid = new QGridLayout(sources);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    AppSettings& settings = m_objects.model.settings();

    grid->addWidget(new QLabel(tr("Microphone"), sources), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    QComboBox* microphone = MicrophonePicker::comboBox(m_objects.model, settings, sources);
    microphone->setToolTip(tr("The microphone to record along with the system audio"));
    m_viewModel.values().bind(microphone, &Values::microphoneEnabled, [microphone](bool on) { microphone->setEnabled(on); });
    grid->addWidget(microphone, 0, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel(tr("System audio"), sources), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* system = new QComboBox(sources);
    system->setAccessibleName(tr("System audio"));
    // Items are added in the order of allCases(), so an item's index is also its case's index. The
    // binding below turns a case into an index and the activated handler turns an index back into
    // a case; both break if an item is inserted, sorted or left out here.
    for (SystemAudioSource source : allCases<SystemAudioSource>())
        system->addItem(title(source), rawValue(source));
    m_viewModel.values().bind(system, &Values::systemAudioSource, [system](SystemAudioSource source) {
        system->setCurrentIndex(int(allCases<SystemAudioSource>().indexOf(source)));
    });
    m_viewModel.values().bind(system, &Values::systemAudioEnabled, [system](bool on) { system->setEnabled(on); });
    // QComboBox emits activated for a user's choice only, not for setCurrentIndex(). The binding
    // above can therefore show a changed setting without writing it back.
    connect(system, &QComboBox::activated, this, [&settings](int index) {
        settings.setSystemAudioSource(allCases<SystemAudioSource>().value(index));
    });
    grid->addWidget(system, 1, 1, Qt::AlignLeft);

    auto* autoRecord = new QCheckBox(tr("Record calls automatically"), sources);
    m_viewModel.values().bind(autoRecord, &Values::autoRecord, [autoRecord](bool on) { autoRecord->setChecked(on); });
    // For the same reason this uses clicked and not toggled: setChecked() in the binding emits
    // toggled but not clicked.
    connect(autoRecord, &QCheckBox::clicked, this, [&settings](bool on) { settings.setAutoRecord(on); });
    grid->addWidget(autoRecord, 2, 1, Qt::AlignLeft);
    // Equal stretches put the seam between the columns near the middle, with the labels aligned
    // right against it and the controls aligned left.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return sources;
}

QWidget* RecorderView::setUpNotice(const std::optional<RecorderViewModel::SetUpNotice>& notice)
{
    // An empty optional means that there is nothing to set up, and the null return leaves the row
    // out.
    if (!notice)
        return nullptr;
    NoticeBackground* background = NoticeBackground::row(m_column);
    QBoxLayout* row = background->content();
    row->addWidget(Symbol::label("key"_symbol, palette().color(QPalette::PlaceholderText), 16, background), 0,
                   Qt::AlignTop);
    row->addWidget(PanelLabels::wrapped(notice->text, background), 1);
    row->addSpacing(8);
    // The tab is fixed when the row is built, unlike in setUpModel(). That suffices because a
    // changed notice, text or tab, makes a new row.
    row->addWidget(PanelButtons::setUpModel(m_services.windows, notice->tab, background), 0, Qt::AlignTop);
    return background;
}

QWidget* RecorderView::panelToggle()
{
    auto* toggle = new QPushButton(m_column);
    toggle->setIcon(SymbolIcons::icon("macwindow.on.rectangle"_symbol));
    toggle->setToolTip(tr("The Mini Recorder stays in front of other apps, in full screen too"));
    // The click only asks the model to toggle. The button's text comes from the binding below, so
    // the button keeps no state of its own about the panel.
    connect(toggle, &QPushButton::clicked, this, [this] { m_objects.model.togglePanel(); });
    m_viewModel.values().bind(toggle, &Values::panelToggle, [toggle](const QString& text) { toggle->setText(text); });
    return toggle;
}

} // namespace pm
