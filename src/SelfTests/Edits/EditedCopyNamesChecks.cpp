/*
 * Puts the edited copy's model through the names it refuses, the speakers and lines it keeps and
 * the times typed for a part of the call. One model serves all steps, so each starts from the
 * choices the previous ones left, and some settings are put back only for that reason. The
 * expected line counts come from the suite's six-line transcript.
 */
#include "SelfTests/Edits/EditedCopyNamesChecks.h"

#include "Foundation/DebugText.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

namespace {

using Problem = RecordingFiles::NameProblem;

QString written(const std::optional<Problem>& problem)
{
    return DebugText::optional(problem, [](const Problem& p) { return DebugText::errorCase(p); });
}

// The edit is read, changed and set as a whole, so the fields a step doesn't touch, such as the
// kept speakers, stay as earlier steps left them.
void changeEdit(TranscriptEditModel& model, const std::function<void(TranscriptEdit&)>& set)
{
    TranscriptEdit edit = model.edit();
    set(edit);
    model.setEdit(edit);
}

// Drops the speaker at this position, as the list stands now; a model that read fewer speakers
// keeps what it has, and the checks after it say so.
void drop(TranscriptEditModel& model, qsizetype position)
{
    const QList<TranscriptEditModel::Speaker> speakers = model.speakers();
    if (position < speakers.size())
        model.setKept(false, speakers.at(position));
}

} // namespace

void EditedCopyNamesChecks::checkNames()
{
    SelfTest::print(QStringLiteral("\nNames refused, lines kept, times typed"));
    const Model names = model();

    // No expected case means the name must be accepted. The 285 bytes of the last row are 28 for
    // the base name, 3 for " - ", 250 for the name and 4 for ".txt".
    const struct {
        QString name;
        std::optional<Problem::Case> expected;
        QString verdict;
    } table[] = {
        {QStringLiteral("Anna only"), std::nullopt, QStringLiteral("accepted")},
        {QStringLiteral("  "), Problem::Case::empty, QStringLiteral("empty")},
        {QStringLiteral("Q3/Q4"), Problem::Case::separator, QStringLiteral("separator")},
        {QStringLiteral("Q3: plan"), Problem::Case::separator, QStringLiteral("separator")},
        // The copy would be named like the recording's microphone track.
        {QStringLiteral("Microphone"), Problem::Case::trackName, QStringLiteral("trackName")},
        // Its file name would be 285 bytes.
        {QString(250, u'x'), Problem::Case::tooLong, QStringLiteral("tooLong")},
    };
    for (const auto& row : table) {
        const std::optional<Problem> found = names->problem(row.name);
        // A refusal has to be of the expected kind; being refused for another reason fails the
        // row.
        const bool holds = row.expected ? found && found->kind() == *row.expected : !found;
        // The title shows at most 20 characters, which keeps the row of 250 readable.
        check(holds, u'\u201C' + row.name.left(20) + QStringLiteral("”: ") + row.verdict,
              [&names, &row] { return written(names->problem(row.name)); });
    }

    const QString notes = recordingFile(QStringLiteral(" - Notes.txt"));
    const QString board = recordingFile(QStringLiteral(" - Board.m4a"));
    // Written only after the table, and removed at the end of the section, because the folder is
    // shared with the sections that follow.
    TextFiles::writeAtomically(notes, QStringLiteral("x"));
    TextFiles::writeBytesAtomically(board, QByteArrayLiteral("x"));
    const auto takenBy = [](const QString& file) { return Problem(Problem::Case::taken, baseName() + file); };
    check(names->problem(QStringLiteral("Notes")) == takenBy(QStringLiteral(" - Notes.txt"))
              && names->problem(QStringLiteral("Board")) == takenBy(QStringLiteral(" - Board.m4a")),
          QStringLiteral("a file already there is refused, and so is the name of another recording, whose "
                         "transcript the copy would be"));
    // Up to here names were only asked about; now one is typed into the model, since canSave()
    // judges the model's own suffix.
    names->typeSuffix(QStringLiteral("Notes"));
    check(!names->canSave() && names->problem(names->suffix()),
          QStringLiteral("Save Copy waits for a name that can be used"));

    names->typeSuffix(QStringLiteral("Anna only"));
    // Positions 1, 2 and 3 are the speakers after the first. A dropped speaker stays in the list,
    // so the position moves on with each step.
    for (int dropped = 0; dropped < 3; ++dropped)
        drop(*names, 1 + dropped);
    check(names->keptLines() == 2 && names->edit().keptSpeakers == QList<QString>{QStringLiteral("Anna Kessow")},
          QStringLiteral("one speaker kept: their 2 lines of 6"),
          [&names] { return QString::number(names->keptLines()); });
    changeEdit(*names, [](TranscriptEdit& e) { e.shortenOthers = true; });
    check(names->keptLines() == 6, QStringLiteral("the others' lines shortened: all 6"));
    changeEdit(*names, [](TranscriptEdit& e) { e.shortenOthers = false; });
    // With the others' lines gone again, the first speaker's two remain, and the one at 36:00 is
    // only a filler word: 1 is left.
    changeEdit(*names, [](TranscriptEdit& e) { e.fillerWords = true; });
    check(names->keptLines() == 1, QStringLiteral("and without filler words, a line left with nothing goes"));
    drop(*names, 0);
    // Filler words are allowed again before counting, so the 0 comes from the speakers alone.
    changeEdit(*names, [](TranscriptEdit& e) { e.fillerWords = false; });
    check(names->keptLines() == 0 && !names->canSave(), QStringLiteral("nobody kept: nothing to save"));
    const QList<TranscriptEditModel::Speaker> speakers = names->speakers();
    for (const TranscriptEditModel::Speaker& speaker : speakers)
        names->setKept(true, speaker);
    // Keeping all speakers must clear the choice and not leave a list of all four.
    check(!names->edit().keptSpeakers && names->keptLines() == 6,
          QStringLiteral("everyone kept again: no choice of speakers"));

    // Comes last because it needs the state reached here: all six lines kept and a suffix that is
    // accepted, without which canSave() couldn't turn true at its end.
    checkTypedTimes(names);

    Files::removeFile(notes);
    Files::removeFile(board);
}

void EditedCopyNamesChecks::checkTypedTimes(const Model& names)
{
    names->setLimitsRange(true);
    names->setStart(QStringLiteral("12:00"));
    names->setEnd(QStringLiteral("00:35:00"));
    // "12:00" is 12 times 60, so 720 seconds, and the end is 2100. The lines at 12:30, 20:00 and
    // 30:00 lie between them; the one at 36:00, second 2160, is out.
    check(!names->rangeProblem() && names->range() == std::pair<double, double>(720.0, 2100.0)
              && names->keptLines() == 3,
          QStringLiteral("a part of the call, “mm:ss” too"), [&names] {
              return DebugText::optional(names->range(), DebugText::range) + u' '
                   + QString::number(names->keptLines());
          });
    const auto rangeProblem = [&names] { return names->rangeProblem().value_or(QString()); };
    names->setStart(QStringLiteral("twelve"));
    check(names->rangeProblem() == QStringLiteral("Enter the times as hh:mm:ss.") && !names->canSave(),
          QStringLiteral("a time that can't be read"), rangeProblem);
    // As seconds this would be the same moment as "12:00", but without a colon it must be refused
    // like a word.
    names->setStart(QStringLiteral("720"));
    check(names->rangeProblem() == QStringLiteral("Enter the times as hh:mm:ss.") && !names->canSave(),
          QStringLiteral("a bare number of seconds isn't a time"), rangeProblem);
    // 2400 seconds, against the end of 2100 that is still set from above.
    names->setStart(QStringLiteral("00:40:00"));
    check(names->rangeProblem() == QStringLiteral("The end comes before the start."),
          QStringLiteral("an end before the start"), rangeProblem);
    // The start typed last stays as it is, so the problem goes away only because the limit is off.
    names->setLimitsRange(false);
    check(!names->rangeProblem() && names->canSave(), QStringLiteral("not asked for: no problem"));
}

} // namespace pm
