#pragma once
// Find and Replace across one recording's texts (its transcript, edited copies and answers):
// the texts as they were when the sheet opened, the matches of the typed text in each, where
// they were found, and Replace All, which rewrites the files that still hold the text read and
// hands back their revisions. Owns the texts read at opening. Main thread only.

#include "Core/ActivityEntry.h"
#include "Core/FileRevision.h"
#include "Library/RecordingLibrary.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace pm {

class NotificationCenter;

class FindReplaceModel : public QObject {
    Q_OBJECT

public:
    struct Document {
        struct Kind {
            enum class Case { edit, answer, transcript };

            Case kind = Case::transcript;
            QString name;   // the edited copy's or the answer's name

            static Kind edit(QString name) { return {Case::edit, std::move(name)}; }
            static Kind answer(QString name) { return {Case::answer, std::move(name)}; }
            static Kind transcript() { return {Case::transcript, {}}; }
            bool operator==(const Kind&) const = default;
        };

        QString url;
        Kind kind;
        QString text;   // as read when the model was made

        bool operator==(const Document&) const = default;
    };

    // Reads the recording's texts (a file that can't be read is left out) and counts.
    FindReplaceModel(const RecordingLibrary::Item& recording, NotificationCenter& notificationCenter,
                     ActivityLogFunction recordActivity, QObject* parent = nullptr);

    // Into the shared activity log under the transcription category.
    static ActivityLogFunction defaultRecorder();

    const QString& recordingName() const { return m_recordingName; }
    const QList<Document>& documents() const { return m_documents; }

    const QString& find() const { return m_find; }
    void setFind(const QString& find);
    const QString& replacement() const { return m_replacement; }
    void setReplacement(const QString& replacement);
    bool wholeWords() const { return m_wholeWords; }
    void setWholeWords(bool wholeWords);
    bool matchCase() const { return m_matchCase; }
    void setMatchCase(bool matchCase);

    // The matches in each document, in the order of documents().
    const QList<int>& counts() const { return m_counts; }
    int total() const;
    // Where the text was found: "2 in the transcript and 1 in “Short”", "Not found.", or empty
    // while nothing is typed.
    QString summary() const;
    // Set when Replace All left files alone; never cleared.
    const std::optional<QString>& message() const { return m_message; }

    // Rewrites every document with matches whose file still holds the text read at opening;
    // the revisions written, in document order.
    QList<FileRevision> replaceAll();

Q_SIGNALS:
    // After any change of the typed texts, the choices, the counts or the message.
    void changed();

private:
    void collect(const RecordingLibrary::Item& recording);
    void count();
    std::optional<QString> replaced(qsizetype index) const;
    void report(const QList<FileRevision>& written, int replacedCount, const QStringList& leftAlone);

    QString m_recordingName;
    QList<Document> m_documents;
    // Each transcript and edited copy parsed once, at opening; none for answers.
    QList<std::optional<Transcript>> m_parsed;
    QString m_find;
    QString m_replacement;
    bool m_wholeWords = true;
    bool m_matchCase = false;
    QList<int> m_counts;
    std::optional<QString> m_message;
    NotificationCenter& m_notificationCenter;
    ActivityLogFunction m_recordActivity;
};

} // namespace pm
