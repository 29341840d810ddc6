/*
 * Counts and replaces a typed text across the files of one recording. The files are read once at
 * construction into m_documents, with m_parsed and m_counts as parallel lists under the same
 * index. Changing the searched text or an option recounts everything and emits changed; the
 * replacement text has no effect on the counts and just emits. replaceAll works from those counts,
 * reads each file again before writing it, and passes the outcome to report, which logs it,
 * notifies the rest of the app and sets the message.
 */
#include "MainWindow/EditedCopies/FindReplaceModel.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/FilePaths.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Transcription/TextReplacement.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <numeric>

Q_LOGGING_CATEGORY(lcFindReplace, "parleyminder.mainwindow.findreplace")

namespace pm {

namespace {

bool isAnswer(const FindReplaceModel::Document& document)
{
    return document.kind.kind == FindReplaceModel::Document::Kind::Case::answer;
}

// Canonically equivalent texts are the same text.
bool sameText(const QString& first, const QString& second)
{
    // Plain equality comes first and spares normalizing in the usual case. Otherwise “é” as one
    // code point equals “e” followed by a combining accent, so a file differing in that way still
    // counts as unchanged.
    return first == second
        || first.normalized(QString::NormalizationForm_C) == second.normalized(QString::NormalizationForm_C);
}

} // namespace

FindReplaceModel::FindReplaceModel(const RecordingLibrary::Item& recording, NotificationCenter& notificationCenter,
                                   ActivityLogFunction recordActivity, QObject* parent)
    : QObject(parent)
    , m_recordingName(FilePaths::nameWithoutExtension(recording.url))
    , m_notificationCenter(notificationCenter)
    , m_recordActivity(std::move(recordActivity))
{
    // The texts must be collected before counting, since the counts are sized by them. The signal
    // count() emits here reaches nobody yet, so an observer has to read the first values itself.
    collect(recording);
    count();
}

ActivityLogFunction FindReplaceModel::defaultRecorder()
{
    return ActivityLog::function(ActivityEntry::Category::transcription);
}

void FindReplaceModel::collect(const RecordingLibrary::Item& recording)
{
    // The order set here, transcript, then edited copies, then answers, is the order of
    // documents(), of the counts, of the summary's phrases and of the revisions returned.
    QList<Document> candidates;
    if (recording.hasTranscript())
        candidates.append({recording.transcriptURL(), Document::Kind::transcript(), {}});
    for (const RecordingLibrary::Edit& edit : recording.edits)
        candidates.append({edit.url, Document::Kind::edit(edit.name), {}});
    for (const RecordingLibrary::Analysis& answer : recording.analyses)
        candidates.append({answer.url, Document::Kind::answer(answer.name), {}});
    for (Document& candidate : candidates) {
        std::optional<QString> text = TextFiles::readUTF8(candidate.url);
        if (!text)
            continue;
        candidate.text = *std::move(text);
        // Each document kept adds one entry to both lists, and an unreadable one adds to neither,
        // which keeps their indexes in step. An answer gets an empty entry, the mark by which it
        // is later treated as raw text. Parsing reads the text, so it has to come before the move
        // below.
        m_parsed.append(isAnswer(candidate) ? std::nullopt : std::optional<Transcript>(Transcript::parse(candidate.text)));
        m_documents.append(std::move(candidate));
    }
}

void FindReplaceModel::setFind(const QString& find)
{
    if (find == m_find)
        return;
    m_find = find;
    count();
}

void FindReplaceModel::setReplacement(const QString& replacement)
{
    if (replacement == m_replacement)
        return;
    m_replacement = replacement;
    Q_EMIT changed();
}

void FindReplaceModel::setWholeWords(bool wholeWords)
{
    if (wholeWords == m_wholeWords)
        return;
    m_wholeWords = wholeWords;
    count();
}

void FindReplaceModel::setMatchCase(bool matchCase)
{
    if (matchCase == m_matchCase)
        return;
    m_matchCase = matchCase;
    count();
}

void FindReplaceModel::count()
{
    QList<int> counts(m_documents.size(), 0);
    // With nothing typed the loop never runs and every count stays 0. The replacement passed is
    // empty because just the count of the result is used.
    for (qsizetype index = 0; !m_find.isEmpty() && index < m_documents.size(); ++index) {
        const std::optional<Transcript>& parsed = m_parsed[index];
        counts[index] = parsed ? TextReplacement::replacing(m_find, {}, *parsed, m_wholeWords, m_matchCase).count
                               : TextReplacement::replacing(m_find, {}, m_documents[index].text, m_wholeWords, m_matchCase).count;
    }
    m_counts = std::move(counts);
    Q_EMIT changed();
}

int FindReplaceModel::total() const
{
    return std::accumulate(m_counts.begin(), m_counts.end(), 0);
}

QString FindReplaceModel::summary() const
{
    if (m_find.isEmpty())
        return {};
    // Zero matches for a typed text differs from nothing typed, which gave an empty string above
    // and lets the sheet show its hint instead.
    if (total() < 1)
        return tr("Not found.");
    QStringList phrases;
    for (qsizetype index = 0; index < m_documents.size() && index < m_counts.size(); ++index) {
        const int found = m_counts[index];
        if (found < 1)
            continue;
        const Document& document = m_documents[index];
        if (document.kind.kind == Document::Kind::Case::transcript) {
            //: %n = how many times the text is found in it
            phrases.append(tr("%n in the transcript", nullptr, found));
        } else {
            //: %n = how many times the text is found, %1 = an edited copy's or an answer's name
            phrases.append(tr("%n in “%1”", nullptr, found).arg(document.kind.name));
        }
    }
    return QLocale().createSeparatedList(phrases);
}

std::optional<QString> FindReplaceModel::replaced(qsizetype index) const
{
    // A transcript or edited copy is replaced in its parsed form and rendered back to text; an
    // answer is replaced in its raw text. Both use the same options as count(), so a document
    // counted with matches gets a result here. The index isn't checked: the caller keeps it in
    // range.
    const std::optional<Transcript>& parsed = m_parsed[index];
    if (!parsed) {
        TextReplacement::TextResult result
            = TextReplacement::replacing(m_find, m_replacement, m_documents[index].text, m_wholeWords, m_matchCase);
        return result.count > 0 ? std::optional<QString>(std::move(result.text)) : std::nullopt;
    }
    const TextReplacement::TranscriptResult result
        = TextReplacement::replacing(m_find, m_replacement, *parsed, m_wholeWords, m_matchCase);
    return result.count > 0 ? std::optional<QString>(result.transcript.render()) : std::nullopt;
}

QList<FileRevision> FindReplaceModel::replaceAll()
{
    QList<FileRevision> written;
    if (total() < 1)
        return written;
    int replacedCount = 0;
    QStringList leftAlone;
    // With counts of 2, 0 and 1, where the third file was edited meanwhile, the first is written,
    // the second is skipped without a word and the third is listed as left alone. The result is
    // one revision and a replacedCount of 2.
    for (qsizetype index = 0; index < m_documents.size() && index < m_counts.size(); ++index) {
        if (m_counts[index] < 1)
            continue;
        const Document& document = m_documents[index];
        const QString newText = replaced(index).value_or(document.text);
        const QString name = QFileInfo(document.url).fileName();
        // Read right before the write, so edits made elsewhere since opening aren't overwritten
        // with a text built from the old one. A file that is gone or unreadable by now is left
        // alone as well.
        const std::optional<QString> now = TextFiles::readUTF8(document.url);
        if (!now || !sameText(*now, document.text)) {
            leftAlone.append(name);
            continue;
        }
        try {
            // The write keeps the file's identity and author attributes.
            FileRevision::write(newText, document.url);
        } catch (const FileError& error) {
            // A failed write ends this file's turn, not the loop: the documents after it are still
            // tried, and those written before it stay written.
            qCWarning(lcFindReplace) << "can't write" << document.url << error.localizedDescription();
            leftAlone.append(name);
            continue;
        }
        replacedCount += m_counts[index];
        written.append({document.url, document.text, newText});
    }
    report(written, replacedCount, leftAlone);
    return written;
}

void FindReplaceModel::report(const QList<FileRevision>& written, int replacedCount, const QStringList& leftAlone)
{
    // Both blocks can run for one Replace All. The notification is posted just when a file was
    // written, whereas the message, and the signal that brings it to the sheet, depend on files
    // left alone.
    if (!written.isEmpty()) {
        QStringList names;
        for (const FileRevision& revision : written)
            names.append(QFileInfo(revision.url).fileName());
        const QString times = replacedCount == 1 ? QStringLiteral(" time") : QStringLiteral(" times");
        // All values go into one arg() call, which fills the places in a single pass. Chained
        // calls would put later values into a typed text that itself contains “%2”.
        m_recordActivity(ActivityEntry::Level::success,
                         QStringLiteral("Replaced “%1” with “%2” %3%4 in the files of “%5”")
                             .arg(m_find, m_replacement, QString::number(replacedCount), times, m_recordingName),
                         names.join(u'\n'));
        m_notificationCenter.post(QString::fromLatin1(Notifications::recordingsDidChange));
    }
    if (!leftAlone.isEmpty()) {
        m_recordActivity(ActivityEntry::Level::warning,
                         QStringLiteral("Some files of “%1” changed since Find and Replace opened: they were left alone")
                             .arg(m_recordingName),
                         leftAlone.join(u'\n'));
        //: %1 = a list of file names
        m_message = tr("Changed since this sheet opened, so left alone: %1").arg(QLocale().createSeparatedList(leftAlone));
        Q_EMIT changed();
    }
}

} // namespace pm
