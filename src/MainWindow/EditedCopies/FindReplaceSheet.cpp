/*
 * Runs the Find and Replace dialog on top of a FindReplaceModel that it creates and parents.
 * Typing and clicks go to the model's setters, the model's changed signal makes the view model
 * derive a fresh Values, and the bindings carry that to the button, the check boxes and the status
 * line. Whether the files may be changed comes from the canChange callback, which has no signal of
 * its own, so it is asked again when Replace All is pressed. Each way out goes through finish,
 * which hands the caller the revisions, or nothing on cancel.
 */
#include "MainWindow/EditedCopies/FindReplaceSheet.h"

#include "Core/NotificationCenter.h"
#include "UI/ElidedLabel.h"
#include "UI/StatusLabel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kReplaceMargin = 20;
constexpr int kReplaceSpacing = 12;

QFont replaceCallout(QFont font)
{
    font.setPointSizeF(font.pointSizeF() - 1);
    return font;
}

} // namespace

FindReplaceSheet::Services FindReplaceSheet::Services::standard()
{
    return {&NotificationCenter::defaultCenter(), FindReplaceModel::defaultRecorder()};
}

// services.notificationCenter is dereferenced here and must not be null. Without a canChange
// callback the files count as not changeable, so Replace All stays disabled.
FindReplaceSheet::FindReplaceSheet(const RecordingLibrary::Item& recording, std::function<bool()> canChange,
                                   OnFinish onFinish, Services services, QWidget* parent)
    : QDialog(parent)
    , m_model(new FindReplaceModel(recording, *services.notificationCenter, std::move(services.recordActivity), this))
    , m_canChange(std::move(canChange))
    , m_onFinish(std::move(onFinish))
    , m_viewModel([this] { return values(*m_model, m_canChange && m_canChange()); })
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Find and Replace"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kReplaceMargin, kReplaceMargin, kReplaceMargin, kReplaceMargin);
    column->setSpacing(kReplaceSpacing);
    column->addWidget(makeHeading());
    column->addWidget(makeForm());
    // An empty place between the form and the buttons: showStatus fills it, so it has to exist
    // before the status is bound below.
    m_statusSlot = new QVBoxLayout;
    m_statusSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_statusSlot);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // Push buttons in a dialog are auto-default, and a focused one would take over the Return key.
    // Turning that off for Cancel leaves Return with Replace All.
    cancel->setAutoDefault(false);
    m_replace = new QPushButton(tr("Replace All"), this);
    m_replace->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_replace);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &FindReplaceSheet::reject);
    connect(m_replace, &QPushButton::clicked, this, &FindReplaceSheet::replace);
    m_viewModel.follow(m_model, &FindReplaceModel::changed);
    m_viewModel.bind(m_replace, &Values::canReplace, [this](bool can) { m_replace->setEnabled(can); });
    m_viewModel.bind(this, &Values::status, [this](const Status& status) { showStatus(status); });
}

QWidget* FindReplaceSheet::makeHeading()
{
    auto* heading = new QWidget(this);
    auto* lines = new QVBoxLayout(heading);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto* title = new QLabel(tr("Find and Replace"), heading);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    lines->addWidget(title);
    auto* name = new ElidedLabel(m_model->recordingName(), heading);
    name->setFont(replaceCallout(name->font()));
    name->setForegroundRole(QPalette::PlaceholderText);
    lines->addWidget(name);
    return heading;
}

QWidget* FindReplaceSheet::makeForm()
{
    auto* form = new QWidget(this);
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    m_find = new QLineEdit(form);
    m_find->setAccessibleName(tr("Find"));
    layout->addRow(tr("Find"), m_find);
    m_replacement = new QLineEdit(form);
    m_replacement->setAccessibleName(tr("Replace with"));
    layout->addRow(tr("Replace with"), m_replacement);
    m_wholeWords = new QCheckBox(tr("Whole words"), form);
    m_wholeWords->setToolTip(tr("Not within a longer word: “Ana” isn't found in “Banana”."));
    layout->addRow(QString(), m_wholeWords);
    m_matchCase = new QCheckBox(tr("Match case"), form);
    layout->addRow(QString(), m_matchCase);

    // textChanged also fires when code sets the text, but the setters return early on an equal
    // value, so nothing is counted twice. The fields are written by the user alone and have no
    // binding back from the model.
    connect(m_find, &QLineEdit::textChanged, m_model, &FindReplaceModel::setFind);
    connect(m_replacement, &QLineEdit::textChanged, m_model, &FindReplaceModel::setReplacement);
    m_viewModel.bind(m_wholeWords, &Values::wholeWords, [this](bool on) { m_wholeWords->setChecked(on); });
    m_viewModel.bind(m_matchCase, &Values::matchCase, [this](bool on) { m_matchCase->setChecked(on); });
    // Only the user's clicks write: setting the boxes from the model must not write back.
    connect(m_wholeWords, &QCheckBox::clicked, m_model, &FindReplaceModel::setWholeWords);
    connect(m_matchCase, &QCheckBox::clicked, m_model, &FindReplaceModel::setMatchCase);
    return form;
}

QString FindReplaceSheet::busyText()
{
    return tr("Its transcription or an answer to a prompt is being written: try again once it's done.");
}

FindReplaceSheet::Status FindReplaceSheet::status(const FindReplaceModel& model, bool canChange)
{
    // The order is the priority. A message from Replace All hides everything else, and as the
    // model keeps it, it stays for as long as the sheet is open. Being busy comes before the lack
    // of text, and the matches come last.
    if (model.message())
        return {*model.message(), true};
    if (!canChange)
        return {busyText(), true};
    if (model.documents().isEmpty())
        return {tr("This recording has no text to search yet."), false};
    const QString summary = model.summary();
    if (summary.isEmpty()) {
        return {tr("In the transcript, its edited copies and the answers to prompts. Edit › Undo puts them back."),
                false};
    }
    return {summary, false};
}

FindReplaceSheet::Values FindReplaceSheet::values(const FindReplaceModel& model, bool canChange)
{
    // Three matches while an answer is being written give a disabled button and the busy warning,
    // not the summary; once canChange is true, the same three enable it.
    return {model.total() > 0 && canChange, status(model, canChange), model.wholeWords(), model.matchCase()};
}

void FindReplaceSheet::showStatus(const Status& shown)
{
    // The line is made anew each time because a warning and a note are different widgets. Deleting
    // the old one also takes it out of the slot's layout, and on the first call there is nothing
    // to delete.
    delete m_statusLine;
    if (shown.isWarning) {
        StatusLabel* warning = StatusLabel::warning(shown.text, this);
        warning->setWrapping(true);
        m_statusLine = warning;
    } else {
        auto* note = new QLabel(shown.text, this);
        // The summary can hold names of copies and answers, which must appear as written even if
        // they look like markup.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setForegroundRole(QPalette::PlaceholderText);
        m_statusLine = note;
    }
    m_statusLine->setFont(replaceCallout(m_statusLine->font()));
    m_statusSlot->addWidget(m_statusLine);
    // A widget added to a shown layout would only show on a later turn of the event loop.
    if (isVisible())
        m_statusLine->show();
}

void FindReplaceSheet::replace()
{
    // Asked again now: a transcription or an answer may have started since the last look.
    const bool canChange = m_canChange && m_canChange();
    // The button may still be enabled from an earlier look, as nothing signals a change of
    // canChange. The update derives the values again, so the sheet can show why nothing was
    // replaced.
    if (m_model->total() == 0 || !canChange) {
        m_viewModel.update();
        return;
    }
    // Three outcomes: all files written closes the sheet; some written and some left alone closes
    // it too, so the caller still gets the revisions; none written leaves it open with the model's
    // message as a warning.
    const QList<FileRevision> revisions = m_model->replaceAll();
    if (!m_model->message() || !revisions.isEmpty())
        finish(revisions);
}

void FindReplaceSheet::reject()
{
    // Cancel, Escape and closing the window all arrive here, since QDialog routes them through
    // this virtual method. No value means nothing was replaced.
    finish(std::nullopt);
}

void FindReplaceSheet::finish(const std::optional<QList<FileRevision>>& revisions)
{
    // The flag is set before the callback runs, so a callback that closes the sheet again can't be
    // called a second time. The callback comes first and the dialog closes after it.
    if (!m_finished) {
        m_finished = true;
        if (m_onFinish)
            m_onFinish(revisions);
    }
    // Tests whether there is a value, not whether the list has entries: an empty list would still
    // accept. The base class methods are named explicitly, because a plain reject() would come
    // back here through the override.
    if (revisions)
        QDialog::accept();
    else
        QDialog::reject();
}

void FindReplaceSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set on the next turn of the event loop, once showing the dialog is over. With the
    // field as context, the call is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, m_find, qOverload<>(&QWidget::setFocus));
}

} // namespace pm
