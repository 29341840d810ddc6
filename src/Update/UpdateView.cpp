/*
 * Draws an UpdateViewState in a window of fixed width and turns the user's clicks and keys into
 * signals, leaving closing and installing to whoever is connected. The constructor builds the
 * lasting widgets once; render then fills, shows or hides them from each new state and finally
 * refits the height. The last state is kept in m_state, both to tell what changed and to let
 * keyPressEvent find the button a key stands for. Until the first render there is no state, and
 * keys go straight to QWidget.
 */
#include "Update/UpdateView.h"

#include "UI/AppIcon.h"
#include "UI/InlineMarkdown.h"
#include "UI/StatusLabel.h"
#include "Update/ReleaseNotes.h"
#include "UI/CloseKeys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pm {

namespace {

constexpr int kIconSize = 64;
constexpr int kIconSpacing = 16;
constexpr int kColumnSpacing = 10;
constexpr int kPaneSpacing = 4;
constexpr int kNotesPadding = 8;
constexpr int kButtonRowPadding = 6;

// A font set in pixels reports a point size of -1; it keeps its size and only takes the new
// weight.
QFont scaled(const QFont& base, double factor, QFont::Weight weight)
{
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// Plain text keeps Qt from reading a title or message that contains markup as HTML. The Minimum
// height policy stops the layout from squeezing the label below its size hint.
QLabel* wrappingLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

} // namespace

UpdateView::UpdateView(OpenLink openLink, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_openLink(std::move(openLink))
{
    setWindowTitle(tr("Software Update"));
    // Escape and Return are the buttons' own keys.
    CloseKeys::add(*this, CloseKeys::Keys::closeShortcut);
    // The fixed width is what renderNotes and fitHeight measure against, so both can work out
    // heights before the window is shown.
    setFixedWidth(kContentWidth);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kIconSpacing);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon::icon().pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    row->addWidget(icon, 0, Qt::AlignTop);

    m_column = new QVBoxLayout;
    m_column->setSpacing(kColumnSpacing);
    row->addLayout(m_column, 1);

    m_title = wrappingLabel(this);
    m_title->setFont(scaled(font(), 1.0, QFont::Bold));
    m_column->addWidget(m_title);
    m_message = wrappingLabel(this);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_column->addWidget(m_message);

    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_column->addWidget(m_bar);
    m_count = new QLabel(this);
    m_count->setFont(scaled(font(), 0.92, QFont::Normal));
    m_count->setForegroundRole(QPalette::PlaceholderText);
    m_column->addWidget(m_count);
    m_column->setSpacing(kColumnSpacing);

    m_notesPane = new QWidget(this);
    auto* pane = new QVBoxLayout(m_notesPane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(kPaneSpacing);
    auto* heading = new QLabel(tr("What's New"), m_notesPane);
    heading->setFont(scaled(font(), 0.92, QFont::DemiBold));
    pane->addWidget(heading);
    m_notes = new QTextBrowser(m_notesPane);
    // A screen reader names the notes by their heading.
    heading->setBuddy(m_notes);
    // With both kinds of link opening off, a click neither loads a page into the browser nor goes
    // to the desktop: it arrives only as anchorClicked, so that openLink can filter it.
    m_notes->setOpenLinks(false);
    m_notes->setOpenExternalLinks(false);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notes->document()->setDocumentMargin(kNotesPadding);
    connect(m_notes, &QTextBrowser::anchorClicked, this, &UpdateView::openLink);
    pane->addWidget(m_notes);
    m_column->addWidget(m_notesPane);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, kButtonRowPadding, 0, 0);
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_ok = new QPushButton(tr("OK"), this);
    m_install = new QPushButton(tr("Install and Relaunch"), this);
    // The layout order set here is the order on screen, whatever order a state lists its buttons
    // in. The default button comes from the state; autoDefault would let another focused button
    // take Return.
    for (QPushButton* button : {m_cancel, m_ok, m_install}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(m_cancel, &QPushButton::clicked, this, &UpdateView::closeRequested);
    connect(m_ok, &QPushButton::clicked, this, &UpdateView::closeRequested);
    connect(m_install, &QPushButton::clicked, this, &UpdateView::installRequested);
    m_column->addLayout(buttons);
}

UpdateView::~UpdateView() = default;

void UpdateView::render(const UpdateViewState& state)
{
    // An equal state changes nothing, so the reader's scroll position and text selection survive
    // repeated calls. An empty m_state equals no state, so the first call always draws.
    if (m_state == state)
        return;
    // Both comparisons need the old state and must come before m_state is replaced. Refilling
    // unchanged notes would throw the reader back to their start, for example when only the
    // Install button becomes enabled.
    const bool notesChanged = !m_state || m_state->notes != state.notes;
    const bool noteChanged = !m_state || m_state->relaunchNote != state.relaunchNote;
    m_state = state;

    m_title->setText(state.title);
    m_message->setText(state.message.value_or(QString()));
    m_message->setVisible(state.message.has_value());
    m_bar->setVisible(state.bar.has_value());
    if (state.bar) {
        // QProgressBar holds ints: large downloads are shown in kilobytes.
        const qint64 scale = state.bar->maximum > std::numeric_limits<int>::max() ? 1024 : 1;
        // Value and maximum share the scale, so the proportion holds: 1,610,612,736 of
        // 3,221,225,472 bytes becomes 1,572,864 of 3,145,728. A maximum of 0 gives the range 0 to
        // 0, which Qt draws as busy.
        m_bar->setRange(0, int(state.bar->maximum / scale));
        m_bar->setValue(int(state.bar->value / scale));
        m_bar->setAccessibleName(state.bar->accessibleName);
        m_bar->setObjectName(state.bar->accessibleName);
    }
    m_count->setText(state.count.value_or(QString()));
    m_count->setVisible(state.count.has_value());
    if (notesChanged)
        renderNotes(state.notes);
    if (noteChanged)
        renderRelaunchNote(state.relaunchNote);
    renderButtons(state.buttons);
    // Comes last, since the texts and visibilities set above decide the height.
    fitHeight();
}

void UpdateView::renderNotes(const std::optional<QString>& notes)
{
    m_notesPane->setVisible(notes.has_value());
    if (!notes)
        return;
    QTextDocument& document = *m_notes->document();
    ReleaseNotes::fill(document, *notes, m_notes->palette());
    // New notes are read from their start.
    m_notes->moveCursor(QTextCursor::Start);
    // The text width is worked out from the constants because the browser may not have been laid
    // out yet: 500 - 40 - 64 - 16 leaves 380, and a 1 px frame on each side leaves 378. The
    // document needs this width before its height means anything.
    const int width = kContentWidth - 2 * kMargin - kIconSize - kIconSpacing - 2 * m_notes->frameWidth();
    document.setTextWidth(width);
    // Rounding up keeps the last line from being cut. With a 1 px frame, a text 120.3 high gives
    // 121 + 2 = 123; one 400 high is held at 160 and scrolls.
    const int height = int(std::ceil(document.size().height())) + 2 * m_notes->frameWidth();
    m_notes->setFixedHeight(std::clamp(height, kNotesMinimumHeight, kNotesMaximumHeight));
}

void UpdateView::renderRelaunchNote(const std::optional<QString>& note)
{
    // Deleting the label also takes it out of the layout. The pointer must be cleared, or the next
    // call would delete it a second time when no new note follows.
    delete m_relaunchNote;
    m_relaunchNote = nullptr;
    if (!note)
        return;
    m_relaunchNote = StatusLabel::warning(*note, this);
    m_relaunchNote->setWrapping(true);
    // Below the notes, above the buttons.
    m_column->insertWidget(m_column->indexOf(m_notesPane) + 1, m_relaunchNote);
}

void UpdateView::renderButtons(const QList<UpdateViewState::Button>& buttons)
{
    // Hiding all three first removes the buttons that the previous state had and this one lacks.
    for (QPushButton* button : {m_cancel, m_ok, m_install})
        button->hide();
    for (const UpdateViewState::Button& shown : buttons) {
        QPushButton* button = buttonFor(shown.action);
        button->setText(shown.title);
        button->setEnabled(shown.isEnabled);
        // This window isn't a QDialog, so the default flag alone doesn't bring Return here from
        // other widgets; keyPressEvent does that from the state.
        button->setDefault(shown.isDefault);
        button->show();
    }
}

QPushButton* UpdateView::buttonFor(UpdateViewState::Button::Action action) const
{
    switch (action) {
    case UpdateViewState::Button::Action::ok:
        return m_ok;
    case UpdateViewState::Button::Action::cancel:
        return m_cancel;
    case UpdateViewState::Button::Action::install:
        return m_install;
    }
    // Reached only by a value outside the enumeration. Leaving default out of the switch lets the
    // compiler warn when an action is added.
    return m_ok;
}

void UpdateView::fitHeight()
{
    QLayout& content = *layout();
    // Makes the layout take in the changed texts and visibilities before it is measured. Wrapped
    // labels grow taller as the width shrinks, hence the height for this exact width.
    content.activate();
    const int height = content.hasHeightForWidth() ? content.totalHeightForWidth(kContentWidth)
                                                   : content.totalSizeHint().height();
    // Resizing keeps the top-left corner: the window grows and shrinks downwards.
    setFixedHeight(height);
}

void UpdateView::openLink(const QUrl& url)
{
    // Other links are dropped silently. The second test matters because calling an empty
    // std::function throws.
    if (InlineMarkdown::isOpenable(url) && m_openLink)
        m_openLink(url);
}

void UpdateView::keyPressEvent(QKeyEvent* event)
{
    if (!m_state)
        return QWidget::keyPressEvent(event);
    const bool isEscape = event->key() == Qt::Key_Escape;
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Disabled buttons are passed over: during a download Escape matches Cancel, while Return
    // finds only the disabled Install button and falls through to QWidget.
    for (const UpdateViewState::Button& button : m_state->buttons) {
        if (!button.isEnabled || !((isEscape && button.isCancel) || (isReturn && button.isDefault)))
            continue;
        if (button.action == UpdateViewState::Button::Action::install)
            Q_EMIT installRequested();
        else
            Q_EMIT closeRequested();
        // Leaves the loop at once: a slot may have called render, which replaces the list being
        // walked.
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpdateView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace pm
