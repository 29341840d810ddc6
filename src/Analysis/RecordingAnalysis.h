#pragma once
// Answers a stored prompt about one recording's transcript with an answer file beside the
// recording, and carries speaker names given later into the recording's answers and edited
// copies. Owns the naming of answer files. Static functions, no state: run blocks the
// worker thread that calls it; the rest runs on the caller's thread.

#include "Analysis/AnalysisPrompt.h"
#include "Analysis/AnswerLimit.h"
#include "Analysis/TextEngine.h"
#include "Core/ActivityEntry.h"
#include "Core/FileRevision.h"
#include "Foundation/AppErrorWithCases.h"
#include "Models/Effort.h"
#include "Models/ModelChoice.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace pm {

struct Transcript;

class RecordingAnalysis {
public:
    // The run's own failures; their descriptions are whole sentences for the user.
    class Failure : public AppErrorWithCases {
    public:
        enum class Kind { noTranscript, emptyAnswer, cutBeforeAnswering };

        static Failure noTranscript(const QString& baseName);
        static Failure emptyAnswer(const QString& modelName);
        static Failure cutBeforeAnswering(const QString& modelName, AnswerLimit limit);

        Kind kind() const { return m_kind; }
        // The recording's base name, or the name of the model that answered.
        const QString& name() const { return m_name; }
        std::optional<AnswerLimit> limit() const { return m_limit; }
        QString localizedDescription() const override;

        bool operator==(const Failure& other) const
        {
            return m_kind == other.m_kind && m_name == other.m_name && m_limit == other.m_limit;
        }

    private:
        Failure(Kind kind, QString name, std::optional<AnswerLimit> limit);

        const char* caseName() const override;

        Kind m_kind;
        QString m_name;
        std::optional<AnswerLimit> m_limit;
    };

    // Moves a previous answer out of the way; throws when it can't.
    using DiscardFunction = std::function<void(const QString& path)>;
    // The usage reporter's prompt event: the model asked, the failure (null for success)
    // and the seconds the engine took, when it measured them.
    using PromptReport =
        std::function<void(const ModelChoice& choice, std::exception_ptr outcome, std::optional<double> seconds)>;

    struct TitleAndDate {
        QString title;
        QString date;
        bool operator==(const TitleAndDate&) const = default;
    };

    // The fixed system instructions sent with every request; never localized.
    static const QString& systemInstructions();

    // Reads the transcript beside the audio file, asks the engine, sets a previous answer
    // of the prompt aside and writes the answer with its author; gives the answer file's
    // path. modelName: the display name, none for the route's name made from the id.
    // Throws Failure, CancellationError, the engine's errors, FileError. Without a report
    // function no usage is reported.
    static QString run(const QString& audioURL, const AnalysisPrompt& prompt, const ModelChoice& model,
                       const std::optional<QString>& modelName, std::optional<Effort> effort,
                       std::optional<qint64> longestAnswer, TextEngine& engine,
                       const ActivityLogFunction& log = activityLogger(),
                       const DiscardFunction& discard = moveToTrash, const PromptReport& report = {});

    // Beside the audio: its base name, " - ", the prompt's file suffix and ".md". Touches no file.
    static QString url(const QString& forAudio, const AnalysisPrompt& prompt);
    // Records into the shared activity log under the category analysis.
    static ActivityLogFunction activityLogger();
    // Moves the file to the Trash; throws FileError.
    static void moveToTrash(const QString& path);

    // The title for "{{title}}" (a leading "yyyy-MM-dd HH.mm " stamp taken off) and the date
    // for "{{date}}" (that stamp, else the audio file's creation date), in the user's locale.
    static TitleAndDate titleAndDate(const Transcript& transcript, const QString& audioURL);
    // "42 s" under a minute, "38 min" from one on, else "duration unknown".
    static QString duration(const QString& audioURL);
    // "7 s · 41234 tokens in · 912 out · $0.14": what the result holds; none when nothing.
    static std::optional<QString> usage(const TextResult& result);
    // Discards the existing answer file; when that fails, keeps it as "… (previous).md" in
    // place of an older copy, which is put back if the answer can't take its name. Throws
    // the move's FileError then.
    static void setAside(const QString& answer, const DiscardFunction& discard, const ActivityLogFunction& log);

    // Speaker names (RecordingAnalysisSpeakers.cpp): keys are labels as the transcript
    // writes them ("Speaker 2"), values the new names.

    // A file the names were to change but that could not be read or written, and why.
    struct SkippedFile {
        QString path;
        QString reason;  // the error's whole sentence

        bool operator==(const SkippedFile&) const = default;
    };
    struct SpeakerNamesApplied {
        QList<FileRevision> revisions;  // one per file written, in the order written
        QList<SkippedFile> skipped;
    };

    // Writes the recording's edited copies, then its answers, that the names change (their
    // extended attributes kept); a file that can't be read or written is left as it is and
    // reported. Never throws.
    static SpeakerNamesApplied applySpeakerNames(const QMap<QString, QString>& names, const QString& forAudio);
    // Every whole-word, case-sensitive occurrence of a label replaced by its name in one
    // pass, longest labels first; pairs with an empty label or an unchanged name are left out.
    static QString replacingSpeakerNames(const QMap<QString, QString>& names, const QString& text);
    // The recording's answers (".md") and edited copies (".txt") in the file manager's
    // order: files named its base name, " - " and more, unless they belong to another
    // recording of the folder whose base name is longer. Empty when the folder can't be read.
    static QStringList files(const QString& forAudio);
    static QStringList editFiles(const QString& forAudio);

private:
    static QString renamingSpeakers(const QMap<QString, QString>& names, const QString& copy);
};

} // namespace pm
