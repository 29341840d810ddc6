/*
 * Puts models through the sheet's choices and compares the name each one suggests with a literal.
 * A choice is a function over a model: small builders make them, inOrder chains them, and a table
 * pairs them with a label and the expected name. The recording is written first, since the models
 * read it. After the untouched model and the table come a typed name and names taken by files,
 * which are removed again at the end.
 */
#include "SelfTests/Edits/EditedCopySuggestionsChecks.h"

#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

namespace {

using Change = std::function<void(TranscriptEditModel&)>;

// Drops every speaker whose label isn't listed, in the order of the model's speakers.
Change keep(const QStringList& labels)
{
    // The labels are captured by value, because the function runs long after the caller's
    // temporary list is gone.
    return [labels](TranscriptEditModel& model) {
        // A list of its own, so the setKept calls can't alter what the loop walks.
        const QList<TranscriptEditModel::Speaker> speakers = model.speakers();
        for (const TranscriptEditModel::Speaker& speaker : speakers) {
            // An empty list of labels drops everybody; a label that no speaker has changes
            // nothing.
            if (!labels.contains(speaker.label))
                model.setKept(false, speaker);
        }
    };
}

// Both ends are given as text, as typed into the sheet. In the suggested name the colons become
// dots: 00:12:00 to 00:35:00 gives “00.12.00-00.35.00”.
Change part(const QString& start, const QString& end)
{
    return [start, end](TranscriptEditModel& model) {
        model.setLimitsRange(true);
        model.setStart(start);
        model.setEnd(end);
    };
}

// One field of the edit, as its own change of the edit.
Change edit(const std::function<void(TranscriptEdit&)>& set)
{
    // Starts from the model's current edit and replaces one field, so choices made earlier
    // survive. Without that, changes run in order would undo each other.
    return [set](TranscriptEditModel& model) {
        TranscriptEdit edit = model.edit();
        set(edit);
        model.setEdit(edit);
    };
}

// Applies the changes to the same model, first to last, so their effects add up.
Change inOrder(const QList<Change>& changes)
{
    return [changes](TranscriptEditModel& model) {
        for (const Change& change : changes)
            change(model);
    };
}

const Change kNoTimes = edit([](TranscriptEdit& e) { e.times = TranscriptEdit::Times::none; });
// The fields point different ways: speakerNames is set to false to leave names out, while
// fillerWords and doubledWords are set to true to take those words out.
const Change kNoNames = edit([](TranscriptEdit& e) { e.speakerNames = false; });
const Change kNoFillers = edit([](TranscriptEdit& e) { e.fillerWords = true; });
const Change kNoDoubles = edit([](TranscriptEdit& e) { e.doubledWords = true; });
const Change kParagraphs = edit([](TranscriptEdit& e) { e.paragraphs = true; });

// These must equal the labels in the recording's transcript, because keep() compares whole labels;
// the first check below confirms them and their order.
const QString kAnna = QStringLiteral("Anna Kessow");
const QString kBob = QStringLiteral("Bob Vey");
const QString kCarol = QStringLiteral("Carol Quint");
const QString kDan = QStringLiteral("Dan Sorel");

// A choice of the sheet and the name it suggests for the copy.
struct SuggestionRow {
    QString label;
    Change change;
    QString expected;
};

// The rows pin down the rules of the name. Up to half of the speakers kept gives “only”, more
// gives “Without”. Parts come in a fixed order: speakers, range, times and names, then “Clean”.
// “Paragraphs” shows only when nothing else is chosen. The length counts the separators: 14 + 17 +
// 18 + 5 characters and three times “, ” make 60, which stays; “Without Bob Vey” is one longer
// than “Dan Sorel only”, makes 61 and falls back to “Edited”.
QList<SuggestionRow> suggestionRows()
{
    return {
        {QStringLiteral("one speaker of four"), keep({kAnna}), QStringLiteral("Anna Kessow only")},
        {QStringLiteral("two of four, half"), keep({kAnna, kCarol}), QStringLiteral("Anna Kessow and Carol Quint only")},
        {QStringLiteral("three of four"), keep({kAnna, kBob, kCarol}), QStringLiteral("Without Dan Sorel")},
        {QStringLiteral("nobody"), keep({}), QStringLiteral("Without Anna Kessow, Bob Vey, Carol Quint and Dan Sorel")},
        {QStringLiteral("a part of the call"), part(QStringLiteral("00:12:00"), QStringLiteral("00:35:00")),
         QStringLiteral("00.12.00-00.35.00")},
        {QStringLiteral("no times, no names"), inOrder({kNoTimes, kNoNames}), QStringLiteral("Text only")},
        {QStringLiteral("no times"), kNoTimes, QStringLiteral("Without timestamps")},
        {QStringLiteral("no names"), kNoNames, QStringLiteral("Without names")},
        {QStringLiteral("clock times"), edit([](TranscriptEdit& e) { e.times = TranscriptEdit::Times::clock; }),
         QStringLiteral("Clock times")},
        {QStringLiteral("without filler words"), kNoFillers, QStringLiteral("Clean")},
        {QStringLiteral("without doubled words"), kNoDoubles, QStringLiteral("Clean")},
        {QStringLiteral("turns joined alone"), edit([](TranscriptEdit& e) { e.joinTurns = true; }),
         QStringLiteral("Paragraphs")},
        {QStringLiteral("paragraphs alone"), kParagraphs, QStringLiteral("Paragraphs")},
        {QStringLiteral("paragraphs and clean"), inOrder({kParagraphs, kNoFillers}), QStringLiteral("Clean")},
        {QStringLiteral("in order"),
         inOrder({keep({kAnna}), part(QStringLiteral("00:12:00"), QStringLiteral("00:35:00")), kNoFillers}),
         QStringLiteral("Anna Kessow only, 00.12.00-00.35.00, Clean")},
        // The four parts would make 69 characters.
        {QStringLiteral("longer than 60 characters"),
         inOrder({keep({kAnna, kCarol}), part(QStringLiteral("00:12:00"), QStringLiteral("00:35:00")), kNoTimes,
                  kNoNames, kNoFillers}),
         QStringLiteral("Edited")},
        // The same four parts around the limit: 60 characters stay, 61 don't.
        {QStringLiteral("60 characters"),
         inOrder({keep({kDan}), part(QStringLiteral("00:12:00"), QStringLiteral("00:35:00")), kNoTimes, kNoFillers}),
         QStringLiteral("Dan Sorel only, 00.12.00-00.35.00, Without timestamps, Clean")},
        {QStringLiteral("61 characters"),
         inOrder({keep({kAnna, kCarol, kDan}), part(QStringLiteral("00:12:00"), QStringLiteral("00:35:00")), kNoTimes,
                  kNoFillers}),
         QStringLiteral("Edited")},
        // The end stays at its prefilled "00:36:00".
        {QStringLiteral("a part that can't be read is no part"),
         [](TranscriptEditModel& model) {
             // The range is switched on, yet an unreadable start leaves the name as if nothing
             // were chosen.
             model.setLimitsRange(true);
             model.setStart(QStringLiteral("noon"));
         },
         QStringLiteral("Copy")},
    };
}

// The text doesn't matter; the checks need only a file of that name.
void writeTaken(const QString& path)
{
    TextFiles::writeAtomically(path, QStringLiteral("taken"));
}

} // namespace

void EditedCopySuggestionsChecks::checkSuggestions()
{
    SelfTest::print(QStringLiteral("\nThe name suggested"));
    writeRecording();

    // Left without any choice, so the checks on it see the defaults.
    const Model first = model();
    QStringList labels;
    for (const TranscriptEditModel::Speaker& speaker : first->speakers())
        labels.append(speaker.label);
    // The load error and the transcript are tested before its segments are read, so a failed load
    // fails the check instead of dereferencing nothing.
    check(!first->loadError() && labels == QStringList{kAnna, kBob, kCarol, kDan} && first->transcript()
              && first->transcript()->segments.size() == 6 && first->keptLines() == 6 && first->recordingStart(),
          QStringLiteral("the transcript is read, with its speakers and the recording's start"),
          [&first] { return first->loadError().value_or(QString()); });
    check(first->suffix() == QStringLiteral("Copy") && first->fileName() == baseName() + QStringLiteral(" - Copy.txt"),
          QStringLiteral("nothing chosen: “Copy”"), [&first] { return first->suffix(); });
    // With no audio duration to go by, the end comes from the transcript's last line, at 00:36:00.
    check(first->end() == QStringLiteral("00:36:00") && first->isTimed() && !first->audioDuration(),
          QStringLiteral("the part ends at the last line without the recording's length"),
          [&first] { return first->end(); });

    for (const SuggestionRow& row : suggestionRows()) {
        // A new model for each row; on a shared one the choices of earlier rows would add to the
        // name.
        const Model changed = model();
        row.change(*changed);
        check(changed->suffix() == row.expected, row.label + QStringLiteral(": “") + row.expected + u'\u201D',
              [&changed] { return changed->suffix(); });
    }

    const Model typed = model();
    typed->typeSuffix(QStringLiteral("For the board"));
    // Would turn the suggestion into “Clean” if the typed name didn't hold.
    kNoFillers(*typed);
    check(typed->suffix() == QStringLiteral("For the board"),
          QStringLiteral("a name typed stays when the choices change"), [&typed] { return typed->suffix(); });
    // Filler words are still being taken out, so “Clean” is the current suggestion, and typing it
    // ends the hold of the typed name. Keeping the filler words again then leads back to “Copy”.
    typed->typeSuffix(QStringLiteral("Clean"));
    edit([](TranscriptEdit& e) { e.fillerWords = false; })(*typed);
    check(typed->suffix() == QStringLiteral("Copy"),
          QStringLiteral("typed back to the suggestion, it follows the choices again"),
          [&typed] { return typed->suffix(); });

    // Makes another model, but only when a check fails and asks for its detail.
    const auto freshSuffix = [this] { return model()->suffix(); };
    writeTaken(recordingFile(QStringLiteral(" - Copy.txt")));
    // The model is made after the file is written, so it finds the name taken; the next step works
    // the same way with both names taken.
    check(model()->suffix() == QStringLiteral("Edited"), QStringLiteral("“Copy” taken: “Edited”"), freshSuffix);
    writeTaken(recordingFile(QStringLiteral(" - Edited.txt")));
    check(model()->suffix() == QStringLiteral("Edited 2"), QStringLiteral("“Edited” taken too: “Edited 2”"),
          freshSuffix);
    // Left behind, these files would shift the names suggested to later models of this recording.
    for (const QString& name : {QStringLiteral("Copy"), QStringLiteral("Edited")})
        Files::removeFile(recordingFile(QStringLiteral(" - ") + name + QStringLiteral(".txt")));
}

} // namespace pm
