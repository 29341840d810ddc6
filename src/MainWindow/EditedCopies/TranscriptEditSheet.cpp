/*
 * Shows a dialog for choosing how a transcript is copied, and keeps its widgets in step with a
 * TranscriptEditModel. User input goes to the model through click and edit signals; the model's
 * changes come back through the view model, which computes Values anew and hands them to the bound
 * setters. Content and footer are built once as placeholders for the load and again in showParts()
 * when the model has loaded, with controls, or an error. Both ways out, a saved copy and reject(),
 * end in finish(), which reports the result.
 */
#include "MainWindow/EditedCopies/TranscriptEditSheet.h"

#include "Core/NotificationCenter.h"
#include "MainWindow/EditedCopies/TranscriptEditSpeakerRow.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "SpeakerNaming/UserResizableWindow.h"
#include "UI/CaptionText.h"
#include "UI/EmptyStateView.h"
#include "UI/LazyRowList.h"
#include "UI/SheetHeader.h"
#include "UI/StatusLabel.h"
#include "UI/Symbol.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kEditMargin = SheetHeader::kMargin;
constexpr int kEditTimeWidth = 84;
constexpr int kEditNameWidth = 300;
constexpr int kEditFooterSpacing = 8;

// Plain text, so that characters looking like markup are shown as they are.
QLabel* editNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    CaptionText::style(label);
    return label;
}

// Digits of equal width, at the size of the text around them.
QFont editDigits(const QFont& font)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font.pointSizeF());
    return fixed;
}

} // namespace

TranscriptEditSheet::Services TranscriptEditSheet::Services::standard()
{
    // The two empty entries are playback and readText, following the order in which Services
    // declares its fields.
    return {&NotificationCenter::defaultCenter(), TranscriptEditModel::defaultRecorder(), QTimeZone::systemTimeZone(),
            {}, {}};
}

// The model is a child of the dialog and m_viewModel is the last member declared: the model exists
// before the view model can read it, and is deleted only after the view model has gone.
TranscriptEditSheet::TranscriptEditSheet(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                                         Services services, QWidget* parent)
    : QDialog(parent)
    , m_model(new TranscriptEditModel(transcriptURL, audioURL, *services.notificationCenter, services.timeZone,
                                      std::move(services.recordActivity), std::move(services.playback),
                                      TranscriptEditModel::writeNewCopy, TranscriptEditModel::Work::inBackground,
                                      std::move(services.readText), this))
    , m_onFinish(std::move(onFinish))
    , m_viewModel([this] { return values(*m_model); })
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Make an Edited Copy"));
    QWidget* header = makeHeader();
    m_content = makeContent();
    m_footer = makeFooter();
    UserResizableWindow::layOut(*this, header, m_content, m_footer, kMinimumSize, kIdealSize);
    // Choices, typed text and counts come through changed, the progress of a save through
    // savingChanged; both lead to the same values().
    m_viewModel.follow(m_model, &TranscriptEditModel::changed);
    connect(m_model, &TranscriptEditModel::loaded, this, &TranscriptEditSheet::showParts);
    m_viewModel.follow(m_model, &TranscriptEditModel::savingChanged);
    // The sample is stopped before finish(), as the callback there may run code of the sheet's
    // owner.
    connect(m_model, &TranscriptEditModel::savedCopy, this, [this](const RecordingLibrary::Edit& edit) {
        m_model->player().stop();
        finish(edit);
    });
}

// Runs when the load ends, well or badly. The values must be updated first because makeLines()
// reads shown().clockNote directly while building.
void TranscriptEditSheet::showParts()
{
    // The parts made now start from the loaded model.
    m_viewModel.update();
    UserResizableWindow::replace(*this, m_content, makeContent());
    UserResizableWindow::replace(*this, m_footer, makeFooter());
    // Laid out now, so that the first rows are made before the next turn.
    layout()->activate();
}

// Empty while there is no list: before the load, after a failed one, or without speakers.
QList<TranscriptEditSpeakerRow*> TranscriptEditSheet::speakerRows() const
{
    return m_list ? m_list->rowsOf<TranscriptEditSpeakerRow>() : QList<TranscriptEditSpeakerRow*>();
}

void TranscriptEditSheet::scrollToSpeaker(qsizetype index)
{
    if (m_list)
        m_list->scrollTo(index);
}

// The model is still alive here: child objects are deleted later, in QObject's own destructor.
TranscriptEditSheet::~TranscriptEditSheet()
{
    m_model->player().stop();
}

QWidget* TranscriptEditSheet::makeHeader()
{
    return new SheetHeader("pencil.line"_symbol, tr("Make an Edited Copy"), m_model->baseName(),
                           tr("The transcript stays as it is. The copy keeps the words as they were said: nothing "
                              "goes through a model."),
                           this);
}

// Called once before the load and once after it, and picks one of three forms: an empty
// placeholder, the error, or the scrolling column of groups.
QWidget* TranscriptEditSheet::makeContent()
{
    // The old list goes with the content being replaced. Cleared before the early returns, so that
    // speakerRows() and scrollToSpeaker() don't use it when no new list is made.
    m_list = nullptr;
    if (!m_model->isLoaded())
        return new QWidget(this);
    if (const std::optional<QString>& error = m_model->loadError()) {
        return new EmptyStateView("exclamationmark.triangle"_symbol, tr("The transcript couldn't be opened"), *error,
                                  this);
    }
    QVBoxLayout* layout = nullptr;
    QScrollArea* scroll = UserResizableWindow::scrollingColumn(this, kEditMargin, 12, layout);
    QWidget* form = layout->parentWidget();
    layout->addWidget(makeLines(form));
    layout->addWidget(makeWords(form));
    layout->addWidget(makePart(form));
    if (!m_model->speakers().isEmpty())
        layout->addWidget(makeSpeakers(form));
    layout->addStretch(1);
    return scroll;
}

// One function serves each yes-or-no choice: the member pointer, such as
// &TranscriptEdit::fillerWords, says which field of the edit to show and which to write.
QCheckBox* TranscriptEditSheet::editToggle(const QString& title, bool TranscriptEdit::*choice, QWidget* parent)
{
    auto* toggle = new QCheckBox(title, parent);
    m_viewModel.bind(toggle, &Values::choices,
                     [toggle, choice](const TranscriptEdit& choices) { toggle->setChecked(choices.*choice); });
    // Only the user's clicks write: setting the tick from the model must not write back.
    connect(toggle, &QCheckBox::clicked, this, [this, choice](bool on) {
        // The whole current edit is copied and one field changed, so the other choices, the kept
        // speakers among them, survive the write.
        TranscriptEdit edit = m_model->edit();
        edit.*choice = on;
        m_model->setEdit(edit);
    });
    return toggle;
}

QGroupBox* TranscriptEditSheet::makeLines(QWidget* parent)
{
    auto* box = new QGroupBox(tr("Lines"), parent);
    auto* layout = new QVBoxLayout(box);
    const bool speakers = !m_model->speakers().isEmpty();
    // An untimed transcript gets no times row, and m_times stays null.
    if (m_model->isTimed()) {
        m_times = new QWidget(box);
        auto* row = new QHBoxLayout(m_times);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new QLabel(tr("Times"), m_times));
        row->addSpacing(8);
        m_timesGroup = new QButtonGroup(m_times);
        const QList<std::pair<TranscriptEdit::Times, QString>> choices{
            {TranscriptEdit::Times::offsets, tr("Offsets")},
            {TranscriptEdit::Times::clock, tr("Clock Times")},
            {TranscriptEdit::Times::none, tr("None")},
        };
        for (const auto& [times, title] : choices) {
            // Without a known start no time of day can be worked out, so the segment isn't
            // offered.
            if (times == TranscriptEdit::Times::clock && !m_model->recordingStart())
                continue;
            auto* segment = new QToolButton(m_times);
            segment->setText(title);
            segment->setCheckable(true);
            segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // The enum's value is the button's id: the binding below finds the button by it, and
            // idClicked turns it back into a choice. The group is exclusive by default, so
            // checking one segment unchecks the others.
            m_timesGroup->addButton(segment, int(times));
            row->addWidget(segment);
        }
        row->addStretch(1);
        m_times->setToolTip(tr("Offsets count from the start of the recording, as the transcript does; clock times "
                               "give the time of day."));
        m_viewModel.bind(m_times, &Values::choices, [this](const TranscriptEdit& choices) {
            // There is no button for clock times when that segment was left out. Checking from
            // code doesn't emit idClicked, so nothing is written back.
            if (QAbstractButton* chosen = m_timesGroup->button(int(choices.times)))
                chosen->setChecked(true);
        });
        connect(m_timesGroup, &QButtonGroup::idClicked, this, [this](int id) {
            TranscriptEdit edit = m_model->edit();
            edit.times = TranscriptEdit::Times(id);
            m_model->setEdit(edit);
        });
        layout->addWidget(m_times);
        if (m_model->recordingStart()) {
            // The text is set once, here; afterwards only its visibility follows the model.
            m_clockNote = editNote(shown().clockNote, box);
            layout->addWidget(m_clockNote);
            m_viewModel.bind(m_clockNote, &Values::showsClockNote, [this](bool shows) { m_clockNote->setVisible(shows); });
        }
    }
    // Names and joined turns mean something only where lines have speakers, while the blank line
    // between turns is offered for each transcript.
    if (speakers)
        layout->addWidget(editToggle(tr("Speaker names"), &TranscriptEdit::speakerNames, box));
    layout->addWidget(editToggle(tr("Blank line between turns"), &TranscriptEdit::paragraphs, box));
    if (speakers)
        layout->addWidget(editToggle(tr("Join a speaker's consecutive lines"), &TranscriptEdit::joinTurns, box));
    return box;
}

QGroupBox* TranscriptEditSheet::makeWords(QWidget* parent)
{
    auto* box = new QGroupBox(tr("Words"), parent);
    auto* layout = new QVBoxLayout(box);
    QCheckBox* fillers = editToggle(tr("Remove filler words"), &TranscriptEdit::fillerWords, box);
    fillers->setToolTip(tr("Hesitations such as “um”, “uh”, “euh” or “äh” go; every other word stays as it was said."));
    layout->addWidget(fillers);
    QCheckBox* doubled = editToggle(tr("Remove doubled words"), &TranscriptEdit::doubledWords, box);
    doubled->setToolTip(tr("A word said twice in a row, such as “the the”, once. “had had” or “no no” are sometimes "
                           "meant: read the copy over."));
    layout->addWidget(doubled);
    return box;
}

// The row is built for untimed transcripts too, but disabled and with a note giving the reason.
QGroupBox* TranscriptEditSheet::makePart(QWidget* parent)
{
    auto* box = new QGroupBox(tr("Part"), parent);
    auto* layout = new QVBoxLayout(box);
    m_partRow = new QWidget(box);
    auto* row = new QHBoxLayout(m_partRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_limitsRange = new QCheckBox(tr("Only from"), m_partRow);
    row->addWidget(m_limitsRange);
    const auto timeField = [this](const QString& title) {
        auto* field = new QLineEdit(m_partRow);
        field->setAccessibleName(title);
        field->setFont(editDigits(field->font()));
        field->setFixedWidth(kEditTimeWidth);
        return field;
    };
    m_start = timeField(tr("Start"));
    m_end = timeField(tr("End"));
    row->addWidget(m_start);
    row->addWidget(new QLabel(tr("to"), m_partRow));
    row->addWidget(m_end);
    row->addStretch(1);
    layout->addWidget(m_partRow);
    // The two time fields can be edited only while the limit is ticked; their text stays when it
    // is unticked.
    m_viewModel.bind(m_limitsRange, &Values::limitsRange, [this](bool limits) {
        m_limitsRange->setChecked(limits);
        m_start->setEnabled(limits);
        m_end->setEnabled(limits);
    });
    // The user's typing comes back as the same text: the fields are set only to a text of the model's own.
    m_viewModel.bind(m_start, &Values::start, [this](const QString& text) {
        // Setting the same text again would move the cursor to the end while the user types in the
        // middle.
        if (m_start->text() != text)
            m_start->setText(text);
    });
    m_viewModel.bind(m_end, &Values::end, [this](const QString& text) {
        if (m_end->text() != text)
            m_end->setText(text);
    });
    connect(m_limitsRange, &QCheckBox::clicked, m_model, &TranscriptEditModel::setLimitsRange);
    // textEdited, unlike textChanged, isn't emitted by setText(), so text coming from the model
    // doesn't return to it.
    connect(m_start, &QLineEdit::textEdited, m_model, &TranscriptEditModel::setStart);
    connect(m_end, &QLineEdit::textEdited, m_model, &TranscriptEditModel::setEnd);
    if (m_model->isTimed()) {
        // Made before the binding, because showRangeProblem() puts its line in this slot. Only
        // timed transcripts have the slot, so only they bind the problem.
        m_rangeSlot = new QVBoxLayout;
        m_rangeSlot->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(m_rangeSlot);
        m_viewModel.bind(m_partRow, &Values::rangeProblem,
                         [this](const std::optional<QString>& problem) { showRangeProblem(problem); });
    } else {
        m_partRow->setEnabled(false);
        m_partNote = editNote(untimedNote(), box);
        layout->addWidget(m_partNote);
    }
    return box;
}

QGroupBox* TranscriptEditSheet::makeSpeakers(QWidget* parent)
{
    auto* box = new QGroupBox(tr("Speakers"), parent);
    auto* layout = new QVBoxLayout(box);
    // The list calls the function when it needs a row, so a call with many speakers doesn't build
    // them all at once. The index is the speaker's place in the model.
    m_list = new LazyRowList(
        m_model->speakers().size(),
        [this](qsizetype index, QWidget* rowParent) {
            return new TranscriptEditSpeakerRow(*m_model, m_model->speakerAt(index), rowParent);
        },
        0, layout->spacing(), box);
    // Lets the list grow with its rows up to this height, then scroll by itself.
    m_list->fitRowsUpTo(kLongestSpeakerList);
    layout->addWidget(m_list);
    m_shortenOthers = editToggle(tr("Keep the others' lines, shortened to ten words"), &TranscriptEdit::shortenOthers, box);
    // Shortening the others' lines makes sense only once the edit holds a choice of speakers, so
    // the tick is hidden until then.
    m_viewModel.bind(m_shortenOthers, &Values::showsShortenOthers,
                     [this](bool shows) { m_shortenOthers->setVisible(shows); });
    layout->addWidget(m_shortenOthers);
    return box;
}

// Three footers: Cancel while loading, Close after a failed load, and the name field with Cancel
// and Save Copy once there is a transcript. The first two return early, so m_keptCount and m_name
// stay null for them.
SheetFooter* TranscriptEditSheet::makeFooter()
{
    // Differs from isLoaded(), which is also true after a load that ended in an error.
    const bool loaded = m_model->transcript().has_value();
    auto* footer = new SheetFooter(*this, loaded ? SheetFooter::StatusPlace::belowTheRow : SheetFooter::StatusPlace::none,
                                   kEditFooterSpacing);
    if (!m_model->isLoaded()) {
        footer->endWith(SheetFooter::Buttons::cancel);
        return footer;
    }
    if (!loaded) {
        footer->endWith(SheetFooter::Buttons::close);
        return footer;
    }
    m_keptCount = editNote(QString(), footer);
    m_keptCount->setFont(editDigits(m_keptCount->font()));
    footer->addAbove(m_keptCount);
    m_name = new QLineEdit(footer);
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name of the copy"));
    m_name->setMaximumWidth(kEditNameWidth);
    footer->lead(m_name);
    footer->endWith(SheetFooter::Buttons::cancelAndAction, tr("Save Copy"));
    m_viewModel.bind(m_keptCount, &Values::keptCount, [this](const QString& text) { m_keptCount->setText(text); });
    // As with the time fields, equal text isn't set again, which keeps the cursor in place while
    // the name is typed.
    m_viewModel.bind(m_name, &Values::name, [this](const QString& name) {
        if (m_name->text() != name)
            m_name->setText(name);
    });
    // Captures the local footer and not m_footer, which is assigned only after this function
    // returns and until then holds the old footer or null.
    m_viewModel.bind(footer, &Values::canSave, [footer](bool can) { footer->actionButton()->setEnabled(can); });
    m_viewModel.bind(footer, &Values::status, [footer](const Status& status) { footer->showStatus(status); });
    connect(m_name, &QLineEdit::textEdited, m_model, &TranscriptEditModel::typeSuffix);
    connect(footer->actionButton(), &QPushButton::clicked, this, &TranscriptEditSheet::saveCopy);
    return footer;
}

QString TranscriptEditSheet::untimedNote()
{
    return tr("This transcript has no timestamps, so a part of the call can't be taken.");
}

// Shows one thing at a time, the most pressing first: a failure message, a problem with the name,
// a copy without lines, and otherwise the file name to expect.
TranscriptEditSheet::Status TranscriptEditSheet::status(const TranscriptEditModel& model)
{
    if (const std::optional<QString>& message = model.message())
        return {Status::Kind::failure, *message};
    if (const std::optional<RecordingFiles::NameProblem> problem = model.problem(model.suffix()))
        return {Status::Kind::warning, problem->localizedDescription()};
    // Waits for a count, since zero lines before it would mean nothing. A range problem is left
    // out because the Part group already shows it.
    if (model.isCounted() && model.keptLines() == 0 && !model.rangeProblem())
        return {Status::Kind::warning, tr("The copy would have no lines: keep a speaker, or a longer part of the call.")};
    //: %1 = the copy's file name
    return {Status::Kind::note, tr("Saved as “%1” next to the recording.").arg(model.fileName())};
}

// Before there is a transcript all fields keep their defaults, so saving is off and the texts are
// empty.
TranscriptEditSheet::Values TranscriptEditSheet::values(const TranscriptEditModel& model)
{
    const std::optional<Transcript>& transcript = model.transcript();
    if (!transcript)
        return {};
    Values values;
    const TranscriptEdit& edit = model.edit();
    values.choices = edit;
    // These two show elsewhere: in the speakers' rows and in the time fields. Without them,
    // ticking a speaker leaves choices equal to what it was.
    values.choices.keptSpeakers.reset();
    values.choices.range.reset();
    if (const std::optional<QDateTime>& start = model.recordingStart()) {
        // Shown in the model's time zone, in the short form of the user's locale.
        const QString time = QLocale().toString(start->toTimeZone(model.timeZone()).time(), QLocale::ShortFormat);
        //: %1 = the time the recording started, as its name gives it, like 2:03 PM
        values.clockNote = tr("From %1, when the recording started.").arg(time);
    }
    values.showsClockNote = edit.times == TranscriptEdit::Times::clock;
    values.limitsRange = model.limitsRange();
    values.start = model.start();
    values.end = model.end();
    values.rangeProblem = model.rangeProblem();
    // An unset keptSpeakers means that no selection has been made, which differs from a set one
    // that is empty.
    values.showsShortenOthers = edit.keptSpeakers.has_value();
    // Blank until the first count arrives, a moment after the speakers.
    if (model.isCounted()) {
        //: First %1 = the lines the copy will have, second %2 = the transcript's
        values.keptCount = tr("Lines kept: %1 of %2").arg(model.keptLines()).arg(transcript->segments.size());
    }
    values.name = model.suffix();
    values.canSave = model.canSave();
    values.status = status(model);
    return values;
}

// The line is made anew for each problem instead of hidden, so it takes no room in the layout when
// there is none. Deleting it also removes it from the slot; a null pointer is fine here.
void TranscriptEditSheet::showRangeProblem(const std::optional<QString>& problem)
{
    delete m_rangeLine;
    m_rangeLine = nullptr;
    if (!problem)
        return;
    StatusLabel* line = StatusLabel::warning(*problem, m_partRow->parentWidget());
    line->setFont(CaptionText::font(line->font()));
    m_rangeLine = line;
    m_rangeSlot->addWidget(line);
    // A widget added under a parent already on screen stays hidden until shown. Before the sheet
    // opens this isn't needed, as showing the parent shows the line too.
    if (isVisible())
        line->show();
}

// The save goes on after this returns, and its end arrives as savedCopy. The values are read again
// at once, so the footer reflects the state just after the start.
void TranscriptEditSheet::saveCopy()
{
    m_model->saveInBackground();
    m_viewModel.update();
}

// Cancel, Escape and closing the window come here. During a save the request is dropped, and the
// sheet stays open until the model answers.
void TranscriptEditSheet::reject()
{
    // A copy being written is finished first: the sheet then closes as saved.
    if (m_model->isSaving())
        return;
    m_model->stopLoading();
    m_model->player().stop();
    finish(std::nullopt);
}

// The flag is set before the callback runs, so a second call, even one made from within the
// callback, doesn't report again. A copy closes the dialog as accepted, an empty result as
// rejected.
void TranscriptEditSheet::finish(const std::optional<RecordingLibrary::Edit>& edit)
{
    if (!m_finished) {
        m_finished = true;
        if (m_onFinish)
            m_onFinish(edit);
    }
    // The base class is named on purpose: a plain reject() would enter the override above, which
    // calls finish() again without end.
    if (edit)
        QDialog::accept();
    else
        QDialog::reject();
}

// Covers each way the sheet can leave the screen, also those that don't pass through reject(), so
// no sample plays on unseen.
void TranscriptEditSheet::hideEvent(QHideEvent* event)
{
    m_model->player().stop();
    QDialog::hideEvent(event);
}

} // namespace pm
