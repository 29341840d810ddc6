/*
 * Switches between a label page and an editor page, driven by the form's signals. Typed text goes
 * from the field into the form, whose changes refresh the warning; Return or a lost focus leads to
 * `submit()`, and the rename's end comes back through `renameEnded()`. Page and warning follow the
 * form's state, so code that opens or closes the editor only calls `setEditing`. The problem and
 * rename functions are called without a test for empty, so both must be given.
 */
#include "MainWindow/Toolkit/EditableTitle.h"

#include "MainWindow/Toolkit/RenameForm.h"
#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/StatusLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

EditableTitle::EditableTitle(const QString& title, const std::optional<QFont>& font,
                             const std::optional<QString>& unavailable, Problem problem, Rename rename,
                             QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_problem(std::move(problem))
    , m_rename(std::move(rename))
    , m_form(new RenameForm(this))
{
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    auto* shown = new QWidget(this);
    auto* row = new QHBoxLayout(shown);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_label = new QLabel(title, shown);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pencil = new QToolButton(shown);
    m_pencil->setAutoRaise(true);
    m_pencil->setIcon(SymbolIcons::icon("pencil"_symbol));
    m_pencil->setAccessibleName(tr("Rename"));
    row->addWidget(m_label, 0, Qt::AlignBaseline);
    row->addWidget(m_pencil, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_pages->addWidget(shown);

    auto* editing = new QWidget(this);
    m_editing = new QVBoxLayout(editing);
    m_editing->setContentsMargins(0, 0, 0, 0);
    m_editing->setSpacing(4);
    m_field = new QLineEdit(editing);
    m_field->setPlaceholderText(tr("Title"));
    m_field->setAccessibleName(tr("Recording title"));
    m_field->installEventFilter(this);
    m_editing->addWidget(m_field);
    m_pages->addWidget(editing);

    if (font) {
        m_label->setFont(*font);
        m_field->setFont(*font);
    }
    setUnavailable(unavailable);

    connect(m_pencil, &QToolButton::clicked, this, &EditableTitle::start);
    // `textEdited` fires for the user's typing but not for `setText`, which is why `start()` fills
    // the form and the field separately.
    connect(m_field, &QLineEdit::textEdited, m_form, &RenameForm::setTitle);
    connect(m_field, &QLineEdit::returnPressed, this, &EditableTitle::submit);
    connect(m_form, &RenameForm::isEditingChanged, this, &EditableTitle::showEditing);
    connect(m_form, &RenameForm::titleChanged, this, &EditableTitle::showWarning);
    connect(m_form, &RenameForm::failureChanged, this, &EditableTitle::showWarning);
}

EditableTitle::~EditableTitle()
{
    // Hiding the field on the way out must not count as the focus moving elsewhere.
    m_field->removeEventFilter(this);
}

void EditableTitle::setTitle(const QString& title)
{
    // An open edit keeps its typed text, but from now on it is compared with this new title.
    m_title = title;
    m_label->setText(title);
}

void EditableTitle::setUnavailable(const std::optional<QString>& unavailable)
{
    m_unavailable = unavailable;
    m_pencil->setEnabled(!unavailable);
    m_pencil->setToolTip(unavailable.value_or(tr("Rename")));
}

void EditableTitle::start()
{
    // Setting the form's title also clears the failure of an earlier attempt, and replaces text
    // left over from a dropped edit.
    m_form->setTitle(m_title);
    m_field->setText(m_form->title());
    m_form->setEditing(true);
}

bool EditableTitle::isUnchanged() const
{
    // Only the typed side is trimmed: " Call " equals the title "Call" and closes the field
    // without a rename.
    return m_form->title().trimmed() == m_title;
}

void EditableTitle::submit()
{
    // A second Return while a rename runs must not start another.
    if (m_renaming)
        return;
    if (isUnchanged()) {
        m_form->setEditing(false);
        return;
    }
    // The field stays open; the reason is already shown under it.
    if (m_problem(m_form->title()))
        return;
    // Set before the call because a refusal at once runs `renameEnded()` inside it; set
    // afterwards, the flag would stay true and block later attempts.
    m_renaming = true;
    m_form->submit(m_rename, [this](const std::optional<QString>& failure) { renameEnded(failure); });
}

void EditableTitle::renameEnded(const std::optional<QString>& failure)
{
    m_renaming = false;
    // Success only closes the field. The label keeps the old title until `setTitle()` is called.
    if (failure)
        m_form->setFailure(*failure);
    else
        m_form->setEditing(false);
}

void EditableTitle::finishElsewhere()
{
    // Closing the editor hides the field, which can itself send a focus-out. The form's flag is
    // already false by then, so that event ends here.
    if (!m_form->isEditing())
        return;
    if (isUnchanged()) {
        m_form->setEditing(false);
        return;
    }
    if (m_problem(m_form->title()))
        return;
    submit();
}

void EditableTitle::showEditing()
{
    // The pages are numbered by the order the constructor added them: 0 the label, 1 the editor.
    m_pages->setCurrentIndex(m_form->isEditing() ? 1 : 0);
    showWarning();
    if (m_form->isEditing())
        m_field->setFocus(Qt::OtherFocusReason);
}

void EditableTitle::showWarning()
{
    // A closed editor has no warning; in an open one the message of a refused rename goes before
    // the live check of the typed title.
    const std::optional<QString> text =
        !m_form->isEditing() ? std::nullopt : m_form->failure() ? m_form->failure() : m_problem(m_form->title());
    // One keystroke can signal both a cleared failure and a new title, so an equal text keeps the
    // present widget.
    if (text == m_warningText)
        return;
    // Deleting the widget also takes it out of the layout; deleting null does nothing.
    delete m_warning;
    m_warning = nullptr;
    m_warningText = text;
    if (!text)
        return;
    auto* warning = StatusLabel::warning(*text, this);
    warning->setWrapping(true);
    QFont callout = warning->font();
    callout.setPointSizeF(callout.pointSizeF() - 1);
    warning->setFont(callout);
    m_warning = warning;
    m_editing->addWidget(m_warning);
    // A widget added to a shown layout would only show on the next turn of the event loop.
    m_warning->setVisible(m_form->isEditing());
}

bool EditableTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The event is consumed so that Escape doesn't also reach the field or a surrounding
        // dialog.
        m_form->setEditing(false);
        return true;
    }
    // Only a move of the focus inside the window finishes the edit: switching to another
    // window or opening a menu leaves it as it is.
    if (watched == m_field && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            finishElsewhere();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pm
