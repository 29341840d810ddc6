/*
 * Turns a recording's transcript into an answer file. One short-lived Run holds the facts of the
 * job; it reads the transcript, asks the engine, settles who answered, then either fails on an
 * empty answer or writes the file, each step using what the earlier ones gave. The steps log as
 * they go. The usage report is called at most once, for an engine error, an empty answer or a
 * written one; a missing transcript, a cancellation or an answer that can't be saved ends the run
 * without it.
 */
#include "Analysis/RecordingAnalysis.h"

#include "Analysis/AnalysisLog.h"
#include "Analysis/AnswerAuthor.h"
#include "Core/AppInfo.h"
#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Platform/Trash.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFileInfo>

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// The line form described here has to agree with what the transcript's render() puts in the
// request.
const char kInstructions[] =
    "You analyze transcripts of calls and meetings that the user recorded. The transcript comes with the request, "
    "one line per turn: \"[hh:mm:ss] Speaker: text\". It is always the transcript to analyze, even if a name or a "
    "date in it differs from the request's. Follow the request exactly and answer with the requested content only, "
    "in Markdown.";

// The details of a failure's log line: its description, then its failure reason when it
// gives one (the words of whoever refused: "Anthropic said: …").
QString failureDetails(const std::exception& error)
{
    QString details = AppError::description(error);
    // Only an AppError can carry a failure reason; other exceptions give their description alone.
    if (const auto* appError = dynamic_cast<const AppError*>(&error)) {
        if (const std::optional<QString> reason = appError->failureReason())
            details += u' ' + *reason;
    }
    return details;
}

// One run's fixed facts and the steps that use them.
class Run {
public:
    Run(const QString& audioURL, const AnalysisPrompt& prompt, const ModelChoice& model,
        const std::optional<QString>& modelName, const ActivityLogFunction& log, const RecordingAnalysis::PromptReport& report)
        : m_audioURL(audioURL)
        , m_prompt(prompt)
        , m_model(model)
        , m_modelName(modelName.value_or(displayName(model.route, model.model)))
        , m_baseName(FilePaths::nameWithoutExtension(audioURL))
        , m_log(log)
        , m_report(report)
    {
    }

    Transcript readTranscript() const;
    TextRequest request(const Transcript& transcript, std::optional<Effort> effort,
                        std::optional<qint64> longestAnswer) const;
    TextResult generate(TextEngine& engine, const TextRequest& request) const;
    // The model that wrote the answer: the one asked unless another answered.
    AnswerAuthor author(const TextResult& result) const;
    [[noreturn]] void failEmpty(const TextResult& result, const AnswerAuthor& author) const;
    QString write(const TextResult& result, const AnswerAuthor& author, const RecordingAnalysis::DiscardFunction& discard) const;

private:
    QString content(const TextResult& result, const AnswerAuthor& author) const;
    void noteAuthor(const AnswerAuthor& author, const QString& answer) const;
    void report(std::exception_ptr outcome, std::optional<double> seconds) const
    {
        // The report function is optional, and calling an empty std::function would throw.
        if (m_report)
            m_report(m_model, std::move(outcome), seconds);
    }
    // "the summary of “2025-03-04 10.30 Weekly sync”"
    QString ofRecording() const
    {
        return m_prompt.name.toLower() + QStringLiteral(" of ") + QuotedText::curly(m_baseName);
    }

    // The reference members point at the caller's arguments, so a Run must not outlive the call
    // that made it. The two names are computed and therefore held as values.
    const QString& m_audioURL;
    const AnalysisPrompt& m_prompt;
    const ModelChoice& m_model;
    const QString m_modelName;
    const QString m_baseName;
    const ActivityLogFunction& m_log;
    const RecordingAnalysis::PromptReport& m_report;
};

Transcript Run::readTranscript() const
{
    const std::optional<QString> text = TextFiles::readUTF8(Transcript::textURL(m_audioURL));
    // A transcript without text and one that parses to no segments end in the same failure.
    Transcript transcript = text ? Transcript::parse(*text) : Transcript();
    if (transcript.segments.isEmpty())
        throw RecordingAnalysis::Failure::noTranscript(m_baseName);
    return transcript;
}

TextRequest Run::request(const Transcript& transcript, std::optional<Effort> effort,
                         std::optional<qint64> longestAnswer) const
{
    const RecordingAnalysis::TitleAndDate titleAndDate = RecordingAnalysis::titleAndDate(transcript, m_audioURL);
    // The footer is dropped from a copy, so it isn't sent, while the title, date and speakers are
    // taken from the full transcript.
    Transcript sent = transcript;
    sent.footer.reset();
    return {RecordingAnalysis::systemInstructions(),
            m_prompt.filled(titleAndDate.title, titleAndDate.date, RecordingAnalysis::duration(m_audioURL),
                            transcript.speakers()),
            sent.render(),
            m_model.model,
            effort,
            longestAnswer};
}

TextResult Run::generate(TextEngine& engine, const TextRequest& request) const
{
    QString details = title(m_model.route) + QStringLiteral(" · ") + m_model.model;
    if (request.effort)
        details += QStringLiteral(" · effort ") + title(*request.effort).toLower();
    // Logged before the call, which blocks, so the log shows the work while it is under way.
    m_log(Level::info, m_modelName + QStringLiteral(" is writing the ") + ofRecording(), details);
    try {
        return engine.generate(request);
    } catch (const CancellationError&) {
        // A cancellation is logged as information and not reported, unlike the errors handled
        // below.
        m_log(Level::info,
              m_prompt.name + QStringLiteral(" of ") + QuotedText::curly(m_baseName) + QStringLiteral(" cancelled"),
              std::nullopt);
        throw CancellationError();
    } catch (const std::exception& error) {
        report(std::current_exception(), std::nullopt);
        m_log(Level::error, m_modelName + QStringLiteral(" couldn't write the ") + ofRecording(),
              failureDetails(error));
        // Rethrows the same object; "throw error" would cut it down to a plain std::exception and
        // callers could no longer catch it by its own type.
        throw;
    }
}

AnswerAuthor Run::author(const TextResult& result) const
{
    // With no other model named, the author is the model asked. The limit that cut the answer
    // short, if any, goes along in both cases.
    if (!result.answeredBy)
        return {m_modelName, m_model.model, result.cutShortBy};
    const AnsweringModel& answering = *result.answeredBy;
    const QString route = title(m_model.route);
    m_log(Level::warning,
          answering.name + QStringLiteral(" wrote the ") + ofRecording() + QStringLiteral(" in place of ") + m_modelName
              + QStringLiteral(" (") + route + QStringLiteral("'s fallback)"),
          route + QStringLiteral("'s server-side fallback answered with ") + answering.id + QStringLiteral(" instead of ")
              + m_model.model + u'.');
    return {answering.name, answering.id, result.cutShortBy};
}

// Takes the author rather than the model asked, so that after a fallback the log and the failure
// name the model that really answered.
void Run::failEmpty(const TextResult& result, const AnswerAuthor& author) const
{
    m_log(Level::error,
          author.name + QStringLiteral("'s answer for ") + QuotedText::curly(m_baseName) + QStringLiteral(" was empty"),
          RecordingAnalysis::usage(result));
    const RecordingAnalysis::Failure failure = result.cutShortBy
        ? RecordingAnalysis::Failure::cutBeforeAnswering(author.name, *result.cutShortBy)
        : RecordingAnalysis::Failure::emptyAnswer(author.name);
    // The engine did finish, so its duration is passed on, while an error thrown by the engine is
    // reported without one.
    report(std::make_exception_ptr(failure), result.duration);
    throw failure;
}

QString Run::write(const TextResult& result, const AnswerAuthor& author,
                   const RecordingAnalysis::DiscardFunction& discard) const
{
    const QString answer = RecordingAnalysis::url(m_audioURL, m_prompt);
    // The earlier answer is touched only now, with the new text in hand: a failed, cancelled or
    // empty run leaves it in place. If it can't be set aside, the exception ends the run before
    // anything is written.
    if (Files::exists(answer))
        RecordingAnalysis::setAside(answer, discard, m_log);
    TextFiles::writeAtomically(answer, content(result, author));
    // Comes after the write because the note concerns the finished file at that path.
    noteAuthor(author, answer);
    const QString fileName = QFileInfo(answer).fileName();
    // A cut answer that has some text is still kept, so this warning is followed by the success
    // line below.
    if (result.cutShortBy) {
        m_log(Level::warning,
              QStringLiteral("The ") + ofRecording() + QStringLiteral(" was cut short: ") + author.name
                  + QStringLiteral(" reached ") + reached(*result.cutShortBy),
              QStringLiteral("It's saved as far as it goes. ") + remedy(*result.cutShortBy) + u'.');
    }
    m_log(Level::success, m_prompt.name + QStringLiteral(" written: ") + fileName, RecordingAnalysis::usage(result));
    // A null outcome stands for success; it is sent once the file is written, so a failed save is
    // never reported as one.
    report(nullptr, result.duration);
    return answer;
}

QString Run::content(const TextResult& result, const AnswerAuthor& author) const
{
    // Answers by way of the account end with a credit line, and the blank line before it makes it
    // a paragraph of its own in Markdown. On other routes the text just gets a closing line break.
    if (m_model.route != Route::account)
        return result.text + u'\n';
    return result.text + QStringLiteral("\n\nWritten by ") + author.name + QStringLiteral(" via ")
        + QLatin1String(AppInfo::kName) + QStringLiteral(" · ") + QLatin1String(AppInfo::kSiteAddress) + u'\n';
}

void Run::noteAuthor(const AnswerAuthor& author, const QString& answer) const
{
    // The answer is already saved, so an AppError here becomes a warning and the run still
    // succeeds.
    try {
        author.write(answer);
    } catch (const AppError& error) {
        m_log(Level::warning,
              QStringLiteral("Couldn't note that ") + author.name + QStringLiteral(" wrote ") + QFileInfo(answer).fileName(),
              error.localizedDescription());
    }
}

} // namespace

const QString& RecordingAnalysis::systemInstructions()
{
    // Converted once, on first use; the reference returned stays valid for the rest of the
    // program.
    static const QString text = QString::fromUtf8(kInstructions);
    return text;
}

QString RecordingAnalysis::run(const QString& audioURL, const AnalysisPrompt& prompt, const ModelChoice& model,
                               const std::optional<QString>& modelName, std::optional<Effort> effort,
                               std::optional<qint64> longestAnswer, TextEngine& engine, const ActivityLogFunction& log,
                               const DiscardFunction& discard, const PromptReport& report)
{
    // Default arguments bound to these references live until the caller's full expression ends,
    // which is long enough for this object.
    const Run run(audioURL, prompt, model, modelName, log, report);
    const Transcript transcript = run.readTranscript();
    const TextResult result = run.generate(engine, run.request(transcript, effort, longestAnswer));
    // Settled before the empty check because both the failure and the written file need the
    // author.
    const AnswerAuthor author = run.author(result);
    if (result.text.isEmpty())
        run.failEmpty(result, author);
    return run.write(result, author, discard);
}

// For "/calls/Weekly sync.m4a" and the file suffix "Summary" this gives "/calls/Weekly sync -
// Summary.md". The same audio and suffix give the same path, which is how a second run finds the
// earlier answer.
QString RecordingAnalysis::url(const QString& forAudio, const AnalysisPrompt& prompt)
{
    const QString name = FilePaths::nameWithoutExtension(forAudio) + QStringLiteral(" - ") + prompt.fileSuffix()
        + QStringLiteral(".md");
    return QDir(QFileInfo(forAudio).path()).filePath(name);
}

ActivityLogFunction RecordingAnalysis::activityLogger()
{
    return AnalysisLog::function();
}

// The default discard step of a run; its exception goes to the caller, which decides what becomes
// of the old file.
void RecordingAnalysis::moveToTrash(const QString& path)
{
    Trash::moveToTrash(path);
}

} // namespace pm
