// TranscriptEditModel: the part of the call typed, and the copy's name: suggested and checked.

#include "MainWindow/EditedCopies/TranscriptEditModel.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"
#include "Platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace pm {

namespace {

// Spaces around a typed time are trimmed, but a line break isn't, so it still reaches the parser.
bool isSpaceButNoLineBreak(QChar c)
{
    return c.isSpace() && !Trimming::isLineBreak(c);
}

// Empty when the trimmed text can't be read as a timestamp.
std::optional<double> readTime(const QString& typed)
{
    return Transcript::parseTimestamp(Trimming::trimmed(typed, isSpaceButNoLineBreak));
}

// The suggestion becomes part of a file name, so the colons go: 00:01:30 would read 00.01.30.
QString dottedTime(double seconds)
{
    return Transcript::formatTimestamp(seconds).replace(u':', u'.');
}

} // namespace

// Empty when either time can't be read or the end lies before the start; equal times pass. Doesn't
// look at m_limitsRange, which chosenEdit() applies.
std::optional<std::pair<double, double>> TranscriptEditModel::range() const
{
    const std::optional<double> start = readTime(m_start);
    const std::optional<double> end = readTime(m_end);
    if (!start || !end || *end < *start)
        return std::nullopt;
    return std::pair{*start, *end};
}

// With the limit ticked, gives a message in the same cases where range() is empty, so the tests in
// both must change together. Without the limit, whatever stands in the fields is no problem.
std::optional<QString> TranscriptEditModel::rangeProblem() const
{
    if (!m_limitsRange)
        return std::nullopt;
    const std::optional<double> start = readTime(m_start);
    const std::optional<double> end = readTime(m_end);
    if (!start || !end)
        return tr("Enter the times as hh:mm:ss.");
    if (*end < *start)
        return tr("The end comes before the start.");
    return std::nullopt;
}

// The range comes from the typed fields, replacing any that m_edit holds.
TranscriptEdit TranscriptEditModel::chosenEdit() const
{
    TranscriptEdit chosen = m_edit;
    chosen.range = m_limitsRange ? range() : std::nullopt;
    return chosen;
}

QString TranscriptEditModel::fileName() const
{
    return baseName() + QStringLiteral(" - ") + m_suffix.trimmed() + QStringLiteral(".txt");
}

// The order of the tests is the order in the name: speakers, part, times or names, then cleaning.
// Returns an empty list when no choice is worth naming.
QStringList TranscriptEditModel::suggestionParts(const TranscriptEdit& chosen) const
{
    QStringList parts;
    const qsizetype speakers = m_loaded.speakers.size();
    if (chosen.keptSpeakers && speakers > 0 && chosen.keptSpeakers->size() < speakers) {
        const qsizetype kept = chosen.keptSpeakers->size();
        // Names the shorter side: 1 of 2 kept gives 2 <= 2, so "only"; 2 of 3 gives 4 > 3, so
        // "Without" and the one dropped. With none kept, all the speakers are listed as dropped.
        if (kept >= 1 && 2 * kept <= speakers) {
            //: %1 = the kept speakers, like "Speaker 2" or "Ana and Ben"
            parts.append(tr("%1 only").arg(TranscriptEdit::list(*chosen.keptSpeakers)));
        } else {
            // The chosen edit keeps the speakers that edit() keeps.
            QList<QString> dropped;
            // m_kept runs parallel to m_loaded.speakers, so one index serves both.
            for (qsizetype place = 0; place < m_kept.size(); ++place) {
                if (!m_kept.at(place))
                    dropped.append(m_loaded.speakers.at(place).label);
            }
            //: %1 = the speakers left out, like "Speaker 4"
            parts.append(tr("Without %1").arg(TranscriptEdit::list(dropped)));
        }
    }
    const bool timed = isTimed();
    if (chosen.range && timed)
        parts.append(dottedTime(chosen.range->first) + u'-' + dottedTime(chosen.range->second));
    const bool noTimes = chosen.times == TranscriptEdit::Times::none;
    // At most one of these four is added. The case without times and names comes first, or the
    // next branch would take it and leave the missing names unsaid.
    if (noTimes && timed && !chosen.speakerNames && speakers > 0)
        parts.append(tr("Text only"));
    else if (noTimes && timed)
        parts.append(tr("Without timestamps"));
    else if (!chosen.speakerNames && speakers > 0)
        parts.append(tr("Without names"));
    else if (chosen.times == TranscriptEdit::Times::clock && timed && m_recordingStart)
        parts.append(tr("Clock times"));
    if (chosen.fillerWords || chosen.doubledWords)
        parts.append(tr("Clean"));
    else if (parts.isEmpty() && (chosen.joinTurns || chosen.paragraphs))
        parts.append(tr("Paragraphs"));
    return parts;
}

QString TranscriptEditModel::suggestedSuffix() const
{
    const QStringList parts = suggestionParts(chosenEdit());
    // A speaker's label may hold a slash, which would split the file name into a folder and a
    // file.
    const QString name = parts.isEmpty() ? tr("Copy") : parts.join(QStringLiteral(", ")).replace(u'/', u'-');
    if (Graphemes::count(name) <= kLongestSuggestion && !problem(name))
        return name;
    const QString edited = tr("Edited");
    if (!problem(edited))
        return edited;
    // Tried in turn after plain "Edited": "Edited 2", "Edited 3", up to kLastEditedNumber. If each
    // has a problem, "Edited" is returned all the same, and problem() still reports it.
    for (int number = 2; number <= kLastEditedNumber; ++number) {
        const QString numbered = edited + u' ' + QString::number(number);
        if (!problem(numbered))
            return numbered;
    }
    return edited;
}

// Builds the same name as fileName(), so what is checked is what would be written. The first
// problem found wins: the general name rules, then the length, then names already there.
std::optional<RecordingFiles::NameProblem> TranscriptEditModel::problem(const QString& name) const
{
    const QString trimmed = name.trimmed();
    const QString base = baseName() + QStringLiteral(" - ") + trimmed;
    if (std::optional<RecordingFiles::NameProblem> found = RecordingFiles::problem(trimmed, base))
        return found;
    const QString text = base + QStringLiteral(".txt");
    // Counted in UTF-8 bytes with the extension: an "é" takes two.
    if (text.toUtf8().size() > RecordingFiles::kMaximumFileNameBytes)
        return RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::tooLong);
    const QDir folder = QFileInfo(audioURL()).dir();
    const QString audio = base + QStringLiteral(".m4a");
    // An audio file of the same base name blocks the copy too, not just a text file.
    for (const QString& taken : {text, audio}) {
        if (Files::exists(folder.filePath(taken)))
            return RecordingFiles::NameProblem(RecordingFiles::NameProblem::Case::taken, taken);
    }
    return std::nullopt;
}

} // namespace pm
