/*
 * Shows one edited copy of a transcript under a header, driven by a RecordingDetailModel that
 * reads the file. Every load ends up in the model's signals: changed refreshes the header, tells
 * the navigation about timestamps and redraws the content, while previewChanged redraws the
 * content alone. The content slot holds one widget at a time, either a TranscriptPane, a spinner
 * or a placeholder, chosen from the model's state. The header's buttons act on the copy held at
 * the moment of the click, so they follow setEdit.
 */
#include "MainWindow/EditedCopies/EditedTranscriptView.h"

#include "MainWindow/Toolkit/DelayedSpinner.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingAudio.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Transcript/TranscriptPane.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/ContentSlot.h"
#include "UI/Divider.h"
#include "UI/EmptyStateView.h"
#include "UI/Pasteboard.h"
#include "UI/Symbol.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pm {

namespace {

constexpr int kEditSymbolSize = 16;
constexpr int kEditHorizontalPadding = 20;
constexpr int kEditVerticalPadding = 10;
constexpr int kEditSpacing = 10;
constexpr int kEditMinimumSpace = 8;

QToolButton* editHeaderButton(const QString& title, const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAccessibleName(title);
    button->setIcon(SymbolIcons::icon(symbol));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace

EditedTranscriptView::EditedTranscriptView(RecordingLibrary::Edit edit, RecordingLibrary::Item recording,
                                           MainWindowNavigation& navigation, InlinePlayer& player,
                                           RecordingSearch& search, RecordingActions& actions,
                                           RecordingDetailServices services, QWidget* parent)
    : QWidget(parent)
    , m_edit(std::move(edit))
    , m_recording(std::move(recording))
    , m_navigation(navigation)
    , m_player(player)
    , m_search(search)
    , m_actions(actions)
    , m_services(std::move(services))
    , m_model(std::make_unique<RecordingDetailModel>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(Divider::horizontal(this));
    m_content = std::make_unique<ContentSlot>(layout);
    // Stretch goes to whatever is last in the layout at this moment, so a widget added between the
    // slot and this line would take the spare height instead.
    layout->setStretch(layout->count() - 1, 1);
    // Both connections and the first showContent come before the load, so no signal of the load
    // can be missed and the pane is filled from the start. The slot and the header's label and
    // Copy button must exist by now, since loaded() and showContent() use them without a null
    // check.
    connect(m_model.get(), &RecordingDetailModel::changed, this, &EditedTranscriptView::loaded);
    connect(m_model.get(), &RecordingDetailModel::previewChanged, this, &EditedTranscriptView::showContent);
    showContent();
    m_model->load(m_edit.url);
}

EditedTranscriptView::~EditedTranscriptView() = default;

QWidget* EditedTranscriptView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kEditHorizontalPadding, kEditVerticalPadding, kEditHorizontalPadding, kEditVerticalPadding);
    row->setSpacing(kEditSpacing);
    row->addWidget(Symbol::label("pencil.line"_symbol, palette().color(QPalette::PlaceholderText), kEditSymbolSize, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new QLabel(tr("Edited copy"), header));
    m_changes = new QLabel(header);
    // The edit note comes from a file, so it is shown as plain text: anything in it that looks
    // like markup stays literal.
    m_changes->setTextFormat(Qt::PlainText);
    m_changes->setWordWrap(true);
    m_changes->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = m_changes->font();
    // pointSizeF() is -1 for a font sized in pixels, and setPointSizeF needs a value above zero. A
    // 13 point font becomes 11, while -1 would give -3 and is raised to 1.
    caption.setPointSizeF(std::max(1.0, caption.pointSizeF() - 2));
    m_changes->setFont(caption);
    m_changes->hide();
    titles->addWidget(m_changes);
    row->addLayout(titles, 1);
    row->addSpacing(kEditMinimumSpace);
    m_copy = editHeaderButton(tr("Copy"), "doc.on.doc"_symbol, header);
    // Enabled by loaded() once the whole copy is read, and disabled there again if a later read
    // fails.
    m_copy->setEnabled(false);
    connect(m_copy, &QToolButton::clicked, this, &EditedTranscriptView::copy);
    row->addWidget(m_copy);
    QToolButton* open = editHeaderButton(tr("Open"), "arrow.up.forward.square"_symbol, header);
    open->setToolTip(tr("Open in your text editor"));
    // Captures this rather than the address, so after setEdit the button opens the new file. The
    // service is optional: without it the click does nothing.
    connect(open, &QToolButton::clicked, this, [this] {
        if (m_services.panel.openFile)
            m_services.panel.openFile(m_edit.url);
    });
    row->addWidget(open);
    QToolButton* trash = editHeaderButton(tr("Move to Trash"), "trash"_symbol, header);
    trash->setToolButtonStyle(Qt::ToolButtonIconOnly);
    trash->setToolTip(tr("Move this edited copy to the Trash"));
    connect(trash, &QToolButton::clicked, this, [this] { m_actions.moveEditToTrash(m_edit, m_recording); });
    row->addWidget(trash);
    return header;
}

QWidget* EditedTranscriptView::content() const
{
    return m_content->widget();
}

void EditedTranscriptView::setEdit(const RecordingLibrary::Edit& edit)
{
    // Compared before m_edit is overwritten, or the two would always be equal. A copy whose name
    // alone differs is stored without a new read; the same address with a newer date is read
    // again.
    const bool reads = edit.url != m_edit.url || edit.modified != m_edit.modified;
    m_edit = edit;
    if (reads)
        m_model->load(m_edit.url);
}

QString EditedTranscriptView::changes() const
{
    const RecordingDetailModel::TranscriptState& state = m_model->transcript();
    return state.isLoaded() ? state.transcript.editItems().join(Transcript::editNoteSeparator) : QString();
}

void EditedTranscriptView::copy()
{
    // Checked here too, since copy() is public and can be called while the button is disabled.
    // What is copied is the full transcript rendered as text, never the preview.
    if (m_model->transcript().isLoaded() && m_services.panel.pasteboard)
        m_services.panel.pasteboard->writeString(m_model->transcript().transcript.render());
}

void EditedTranscriptView::play(double seconds)
{
    RecordingAudio::play(m_player, m_recording, seconds);
}

void EditedTranscriptView::loaded()
{
    // Runs after each change of the model's state, failures included. changes() is empty unless
    // the copy is loaded, so a failed read also clears and hides the line about the changes.
    const RecordingDetailModel::TranscriptState& state = m_model->transcript();
    const QString text = changes();
    m_changes->setText(text);
    m_changes->setToolTip(text);
    m_changes->setVisible(!text.isEmpty());
    m_copy->setEnabled(state.isLoaded());
    if (state.isLoaded()) {
        const QList<Transcript::Segment>& segments = state.transcript.segments;
        // One segment with a start time is enough to count as having timestamps; a copy with no
        // segments reports false. A preview is never reported, as its first lines might lack times
        // that come later.
        m_navigation.documentLoaded(m_edit.url, std::any_of(segments.begin(), segments.end(), [](const auto& segment) {
                                        return segment.start.has_value();
                                    }));
    }
    showContent();
}

void EditedTranscriptView::showContent()
{
    const RecordingDetailModel::TranscriptState& state = m_model->transcript();
    using Kind = RecordingDetailModel::TranscriptState::Kind;
    // A long copy's first lines stand in while the rest is read.
    const std::optional<Transcript>& preview = m_model->preview();
    // A preview wins over the state whatever its kind. Without one, only a loaded copy with
    // segments gets the pane; a loaded but empty copy falls through to the switch below.
    if (preview || (state.kind == Kind::loaded && !state.transcript.segments.isEmpty())) {
        const Transcript& shown = preview ? *preview : state.transcript;
        // A pane already showing takes the new text in place, so going from the preview to the
        // full copy, or reading a changed file, doesn't build a second pane. The cast gives null
        // for a spinner or placeholder, and for no widget at all, and then a new pane is made.
        if (auto* pane = qobject_cast<TranscriptPane*>(content())) {
            pane->setTranscript(shown);
            return;
        }
        m_content->set(new TranscriptPane(shown, RecordingAudio::files(m_recording), m_player, m_search,
                                          [this](double seconds) { play(seconds); }, this));
        return;
    }
    //: %1 = the edited copy's name
    const QString cantRead = tr("Can't Read %1").arg(m_edit.name);
    // Reached without a preview, so loaded here means a copy with no segments. There is no default
    // label, which lets the compiler warn when a new kind is added without its own view.
    switch (state.kind) {
    case Kind::loading:
        m_content->set(new DelayedSpinner(m_services.panel.countdowns, this));
        break;
    case Kind::loaded:
        m_content->set(TranscriptPane::emptyTranscript(this));
        break;
    case Kind::missing:
        //: %1 = the transcript's file name
        m_content->set(new EmptyStateView("exclamationmark.triangle"_symbol, cantRead,
                                          tr("“%1” wasn't found.").arg(QFileInfo(m_edit.url).fileName()), this));
        break;
    case Kind::failed:
        m_content->set(new EmptyStateView("exclamationmark.triangle"_symbol, cantRead, state.message, this));
        break;
    }
}

} // namespace pm
