/*
 * Lets the user type a new name and shows, as they type, either what is wrong with it or which
 * files it will rename. Typing goes into the form, whose signals make the view model run values()
 * again; its result drives the Rename button and the note under the field. Submitting checks the
 * name once more and hands the rename to the form, which reports back to renameEnded(). A failure
 * becomes the note, while success closes the sheet, as cancelling does.
 */
#include "MainWindow/Frame/RenameRecordingSheet.h"

#include "Library/RecordingFiles.h"
#include "MainWindow/Toolkit/RenameForm.h"
#include "UI/StatusLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kSheetWidth = 420;

// One point smaller than the font given, so 10 becomes 9; expects a font sized in points.
QFont callout(QFont font)
{
    font.setPointSizeF(font.pointSizeF() - 1);
    return font;
}

} // namespace

// The view model's function reads the form, the recording and the renaming flag, so m_viewModel is
// declared after them in the class and is built last.
RenameRecordingSheet::RenameRecordingSheet(RecordingLibrary::Item recording, Rename rename, std::function<void()> close,
                                           QWidget* parent)
    : QDialog(parent)
    , m_recording(std::move(recording))
    , m_rename(std::move(rename))
    , m_close(std::move(close))
    , m_form(new RenameForm(this))
    , m_viewModel([this] { return values(m_recording, m_form->title(), m_form->failure(), m_renaming); })
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Rename Recording"));
    setFixedWidth(kSheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* heading = new QLabel(tr("Rename Recording"), this);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);
    column->addWidget(heading);

    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    column->addWidget(m_name);

    m_noteSlot = new QVBoxLayout;
    m_noteSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_noteSlot);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // Push buttons in a dialog are auto-default, so a focused Cancel would otherwise take over
    // Enter from Rename.
    cancel->setAutoDefault(false);
    m_renameButton = new QPushButton(tr("Rename"), this);
    m_renameButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_renameButton);
    column->addLayout(buttons);

    // textEdited reports the user's typing only; the setText() calls here and in showEvent() don't
    // come back to the form through it.
    connect(m_name, &QLineEdit::textEdited, m_form, &RenameForm::setTitle);
    connect(m_name, &QLineEdit::returnPressed, this, &RenameRecordingSheet::submit);
    connect(m_renameButton, &QPushButton::clicked, this, &RenameRecordingSheet::submit);
    connect(cancel, &QPushButton::clicked, this, &RenameRecordingSheet::reject);
    m_viewModel.follow(m_form, &RenameForm::titleChanged);
    m_viewModel.follow(m_form, &RenameForm::failureChanged);

    m_form->setTitle(m_recording.title);
    m_name->setText(m_form->title());
    m_viewModel.update();
    m_viewModel.bind(m_renameButton, &Values::canRename, [this](bool can) { m_renameButton->setEnabled(can); });
    m_viewModel.bind(this, &Values::note, [this](const Note& note) { showNote(note); });
}

RenameRecordingSheet::~RenameRecordingSheet() = default;

RenameRecordingSheet::Values RenameRecordingSheet::values(const RecordingLibrary::Item& recording,
                                                          const QString& title, const std::optional<QString>& failure,
                                                          bool renaming)
{
    // A refusal takes the note before the name's own problem, but only the problem disables the
    // button. A usable name with the failure "Disk full" gives canRename true and "Disk full" as a
    // warning, so the same name can be tried again.
    const std::optional<QString> found = renaming ? std::nullopt : problem(recording, title);
    const std::optional<QString> warning = failure ? failure : found;
    return {!found, {warning.value_or(explanation(recording, title)), warning.has_value()}};
}

std::optional<QString> RenameRecordingSheet::problem(const RecordingLibrary::Item& recording, const QString& title)
{
    try {
        // Called only to see whether it throws; its result is dropped. Exceptions other than
        // NameProblem pass through to the caller.
        RecordingFiles::renaming(recording, title);
    } catch (const RecordingFiles::NameProblem& problem) {
        return problem.localizedDescription();
    }
    return std::nullopt;
}

QString RenameRecordingSheet::explanation(const RecordingLibrary::Item& recording, const QString& title)
{
    QStringList others;
    if (!recording.tracks.isEmpty())
        others.append(tr("separate tracks"));
    if (recording.hasTranscript())
        others.append(tr("transcript"));
    if (!recording.edits.isEmpty())
        others.append(tr("edited copies"));
    if (!recording.analyses.isEmpty())
        others.append(tr("answers to prompts"));
    return explanation(RecordingFiles::name(recording, title.trimmed()), others);
}

// In US English, "Talk" with "transcript" and "edited copies" gives: Its files will be named
// “Talk”, transcript and edited copies included. Both values go into one arg() call, so a name
// that itself contains %2 is left as typed.
QString RenameRecordingSheet::explanation(const QString& baseName, const QStringList& others)
{
    if (others.isEmpty()) {
        //: %1 = the new file name
        return tr("Its file will be named “%1”.").arg(baseName);
    }
    // The "C" locale joins with commas alone; English is what its texts are written in.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    //: %1 = the new file name; %2 = a list of the other files renamed
    return tr("Its files will be named “%1”, %2 included.").arg(baseName, locale.createSeparatedList(others));
}

// Each showing starts again from the recording's own title, dropping what was typed before, with
// the text selected so that typing replaces it.
void RenameRecordingSheet::showEvent(QShowEvent* event)
{
    m_form->setTitle(m_recording.title);
    m_name->setText(m_form->title());
    // Shown as it opens, not a turn later.
    m_viewModel.update();
    m_name->selectAll();
    m_name->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

// m_close comes last, here and in renameEnded(), as it may arrange for the sheet to be deleted.
void RenameRecordingSheet::reject()
{
    QDialog::reject();
    m_close();
}

void RenameRecordingSheet::submit()
{
    // Enter in the field gets here even when the button is disabled, so the name is checked again.
    // The flag turns away a second request while a rename runs.
    if (m_renaming || problem(m_recording, m_form->title()))
        return;
    m_renaming = true;
    m_form->submit(m_rename, [this](const std::optional<QString>& failure) { renameEnded(failure); });
}

void RenameRecordingSheet::renameEnded(const std::optional<QString>& failure)
{
    // Cleared before the failure is set: the update that follows then checks the title against the
    // files again instead of skipping the check.
    m_renaming = false;
    if (failure) {
        m_form->setFailure(*failure);
        return;
    }
    QDialog::accept();
    m_close();
}

void RenameRecordingSheet::showNote(const Note& note)
{
    // Deleting a widget also takes it out of its layout, so the slot holds one note at a time; on
    // the first call the pointer is null and nothing happens.
    delete m_note;
    if (note.isWarning) {
        auto* label = StatusLabel::warning(note.text, this);
        label->setWrapping(true);
        m_note = label;
    } else {
        auto* label = new QLabel(note.text, this);
        // The text contains the typed name, which automatic detection could take for rich text if
        // it held tags.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setForegroundRole(QPalette::PlaceholderText);
        m_note = label;
    }
    m_note->setFont(callout(font()));
    m_noteSlot->addWidget(m_note);
    // A widget added to a shown layout would only show on the next turn of the event loop.
    m_note->setVisible(true);
    // The width is fixed, so only the height follows the new note.
    adjustSize();
}

} // namespace pm
