/*
 * Runs the recording analysis against small scripts that stand in for the claude tool, then checks
 * what the tool received, what was written and how failures come out. FakeRunSection holds the
 * fixtures and one log that its steps share. The steps depend on their order, because later ones
 * replace, delete or look for answers that earlier ones wrote. The recording script leaves its
 * arguments, input, environment and directory in a record folder, which the checks read back. The
 * cancelling and timeout steps wait in real time.
 */
#include "SelfTests/Analysis/AnalysisFakeRunChecks.h"

#include "Analysis/AnalysisPrompt.h"
#include "Analysis/AnswerAuthor.h"
#include "Analysis/ClaudeCodeEngine.h"
#include "Analysis/FakeClaude.h"
#include "Analysis/RecordingAnalysis.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "Platform/ProcessGroup.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Analysis/SuiteTrash.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

using SteadyClock = std::chrono::steady_clock;

const ModelChoice kHaiku{Route::claudeCode, QStringLiteral("haiku")};
// Must agree with what the recording script in FakeClaude answers; the saved file is compared with
// it exactly, line end included.
const QString kAnswerText = QStringLiteral("## Summary\nAlice agrees.\n");

// Every run's log lines and details, in call order, for the checks.
struct CollectedLog {
    // Both lists grow by one entry per call, so equal indexes belong to the same log call. Nothing
    // clears them between runs.
    QStringList lines;
    QList<std::optional<QString>> details;

    ActivityLogFunction function()
    {
        // The function keeps a pointer to this log, so the log must stay in place for as long as a
        // run may call it.
        return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& detail) {
            lines.append(rawValue(level) + QStringLiteral(": ") + message);
            details.append(detail);
        };
    }
    QString detailsText() const
    {
        QStringList texts;
        // A missing detail prints as nil and a present one in quotes, so an empty detail isn't
        // mistaken for none.
        for (const std::optional<QString>& detail : details)
            texts.append(detail ? CheckTexts::quoted(*detail) : QStringLiteral("nil"));
        return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
};

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Whether the group has no live process left within the bound; polls every 20 ms.
bool groupEndsWithin(qint64 group, double seconds)
{
    const SteadyClock::time_point start = SteadyClock::now();
    for (;;) {
        // The group is looked at before the clock, so there is at least one look and a group that
        // has already ended passes whatever the bound.
        if (ProcessGroup::liveMembers(pid_t(group)).isEmpty())
            return true;
        if (secondsSince(start) >= seconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

QString lastNonEmpty(const QStringList& pieces)
{
    // Splitting a text that ends in a line end leaves an empty last piece, so the search runs from
    // the back. This finds the prompt only while it is the tool's last argument; of a prompt with
    // several lines it would give just the last.
    for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
        if (!piece->isEmpty())
            return *piece;
    }
    return {};
}

bool effortFollows(const QStringList& pieces, const QString& effort)
{
    const qsizetype at = pieces.indexOf(QStringLiteral("--effort"));
    // Without the flag indexOf gives -1, and a flag in last place has no value after it; both
    // count as no match. Only the first --effort is looked at.
    return at >= 0 && at + 1 < pieces.size() && pieces.at(at + 1) == effort;
}

// The tool's own folder: a new, private "Parleyminder-Claude-<UUID>" right in the temporary folder.
bool isOwnDirectory(const QString& directory, const QString& mode)
{
    static const QRegularExpression name(QStringLiteral("^Parleyminder-Claude-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                                        "[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QFileInfo info(directory);
    // Both paths are resolved, as the temporary folder may be reached through a symbolic link.
    // Only the parent of the directory is resolved, because the directory itself is already gone
    // when checkFirstRun asks. Mode 700 gives access to the owner alone.
    return info.dir().canonicalPath() == QFileInfo(Paths::temporaryDirectory()).canonicalFilePath()
           && name.match(info.fileName()).hasMatch() && mode.trimmed() == QStringLiteral("700");
}

QString runAuthorText(const std::optional<AnswerAuthor>& author)
{
    return author ? QString::fromUtf8(author->encoded()) : QStringLiteral("nil");
}

// The section's fixtures and its steps, one function per run and its checks.
class FakeRunSection {
public:
    // The paths are built from m_folder, and members are initialized in the order of their
    // declaration, so m_folder has to stay declared before them.
    explicit FakeRunSection(AnalysisChecks& checks)
        : m_checks(checks)
        , m_folder(checks.folder())
        , m_recording(m_folder + QStringLiteral("/2026-09-26 15.00 Test call.m4a"))
        , m_record(m_folder + QStringLiteral("/fake-claude-record"))
        , m_trash(SuiteTrash::folder(m_folder))
    {
    }

    void run()
    {
        AnalysisChecks::title(QStringLiteral("Runs against a fake claude"));
        // An empty file is enough for a recording: the runs here send the transcript beside it,
        // and the name supplies the title and the answer's file name.
        TextFiles::writeAtomically(m_recording, QString());
        TextFiles::writeAtomically(Transcript::textURL(m_recording), m_checks.transcriptText());
        Files::makePrivateFolder(m_record);
        m_summary.name = QStringLiteral("Summary");
        m_summary.text = QStringLiteral("Summarize \"{{title}}\" with {{speakers}}.");
        m_deep.name = QStringLiteral("Deep");
        m_deep.text = QStringLiteral("Think about {{title}}.");
        // The recorder is written once and used up to the last step, while other fakes are written
        // to the same folder in between. Each script therefore needs a path of its own.
        m_recorder = FakeClaude::write(m_folder, FakeClaude::recordingScript(m_record));
        // This step sets m_answer and the next one m_deepAnswer; the steps after them rely on both
        // paths.
        checkFirstRun();
        checkEffortRun();
        checkBlankAnswer();
        checkEarlierAnswers();
        checkErrorAnswer();
        checkCancelling();
        checkTimeLimit();
        checkWithoutTranscript();
        checkLocations();
    }

private:
    // Runs with a new engine each time and returns the answer's path; exceptions go through to the
    // step that expects them. Unless told otherwise, an earlier answer goes to the suite's own
    // trash folder.
    QString runWith(const QString& executable, const AnalysisPrompt& prompt, std::optional<Effort> effort = std::nullopt,
                    std::optional<RecordingAnalysis::DiscardFunction> discard = std::nullopt, double timeout = ClaudeCodeEngine::kTimeout,
                    const std::optional<QString>& audio = std::nullopt)
    {
        ClaudeCodeEngine engine(executable, timeout);
        return RecordingAnalysis::run(audio.value_or(m_recording), prompt, kHaiku, std::nullopt, effort, std::nullopt, engine,
                                      m_log.function(), discard.value_or(SuiteTrash::discard(m_folder)));
    }

    // An argument with line breaks in it comes back as several pieces, so a match is on a line,
    // not strictly on a whole argument.
    QStringList recordedArguments() const
    {
        return TextFiles::readUTF8OrThrow(m_record + QStringLiteral("/arguments")).split(QLatin1Char('\n'));
    }

    void checkFirstRun();
    void checkEffortRun();
    void checkBlankAnswer();
    void checkEarlierAnswers();
    void checkErrorAnswer();
    void checkCancelling();
    void checkTimeLimit();
    void checkWithoutTranscript();
    void checkLocations();

    AnalysisChecks& m_checks;
    const QString m_folder;
    const QString m_recording;
    const QString m_record;
    // Has to be the folder that SuiteTrash::discard(m_folder) moves files to, since
    // checkEarlierAnswers looks for the old answer there.
    const QString m_trash;
    AnalysisPrompt m_summary;
    AnalysisPrompt m_deep;
    QString m_recorder;
    QString m_answer;      // the Summary answer of the first run
    QString m_deepAnswer;  // the Deep answer of the second run
    CollectedLog m_log;
};

// Builds its engine itself instead of using runWith, because it hands over an environment of its
// own.
void FakeRunSection::checkFirstRun()
{
    // A session the program was started from would pass these on: they are in the engine's base.
    QProcessEnvironment session = QProcessEnvironment::systemEnvironment();
    // Both variables are put in on purpose. Without them, the later check that they are absent
    // would also pass on a machine where they were never set.
    session.insert(QStringLiteral("CLAUDECODE"), QStringLiteral("1"));
    session.insert(QStringLiteral("OPENROUTER_API_KEY"), QStringLiteral("x"));
    ClaudeCodeEngine engine(m_recorder, ClaudeCodeEngine::kTimeout, session);
    m_answer = RecordingAnalysis::run(m_recording, m_summary, kHaiku, std::nullopt, std::nullopt, std::nullopt, engine,
                                      m_log.function(), SuiteTrash::discard(m_folder));

    const QString stdinText = TextFiles::readUTF8OrThrow(m_record + QStringLiteral("/stdin"));
    const QStringList arguments = recordedArguments();
    const QString directory = TextFiles::readUTF8OrThrow(m_record + QStringLiteral("/directory")).trimmed();
    const QString environment = TextFiles::readUTF8OrThrow(m_record + QStringLiteral("/environment"));
    // A missing file becomes an empty mode, which isOwnDirectory refuses, so it shows as a failed
    // check and not as an exception.
    const QString mode = TextFiles::readUTF8(m_record + QStringLiteral("/directory-mode")).value_or(QString());
    // The expected input is rebuilt from the suite's transcript with the footer taken off, which
    // allows an exact comparison.
    Transcript sent = Transcript::parse(m_checks.transcriptText());
    sent.footer.reset();

    m_checks.check(QFileInfo(m_answer).fileName() == QStringLiteral("2026-09-26 15.00 Test call - Summary.md"),
                   QStringLiteral("the answer is saved next to the recording"));
    m_checks.check(TextFiles::readUTF8(m_answer) == kAnswerText, QStringLiteral("with the answer's text"));
    // The fixed ending guards against both sides being wrong in the same way, and shows that an
    // accented letter gets through the pipe.
    m_checks.check(stdinText == sent.render() && stdinText.endsWith(QStringLiteral("c'est valid\u00e9.\n")),
                   QStringLiteral("the transcript is sent on standard input, without its last line naming the app"));
    const QString prompt = lastNonEmpty(arguments);
    // From "2026-09-26 15.00 Test call.m4a" the title is "Test call", without date, time and
    // extension, and the speakers are joined with a comma.
    m_checks.check(prompt == QStringLiteral("Summarize \"Test call\" with Speaker 1, Speaker 2."),
                   QStringLiteral("the prompt is filled in"), prompt);
    m_checks.check(arguments.contains(QStringLiteral("--tools")) && arguments.contains(QStringLiteral("haiku")),
                   QStringLiteral("with the isolation flags and the model"));
    m_checks.check(isOwnDirectory(directory, mode), QStringLiteral("Claude Code runs in a directory of its own"), directory);
    // The record has to exist as well: an optional without a value doesn't equal an empty string,
    // so a tool that recorded nothing fails here.
    m_checks.check(TextFiles::readUTF8(m_record + QStringLiteral("/directory-contents")) == QString(),
                   QStringLiteral("which is empty"));
    m_checks.check(!environment.contains(QStringLiteral("CLAUDECODE=")) && !environment.contains(QStringLiteral("OPENROUTER_API_KEY=")),
                   QStringLiteral("without Claude Code's session variables"));
    m_checks.check(!QFileInfo::exists(directory), QStringLiteral("the directory is removed afterwards"));
    // Looks at the first and last line of the whole log, which is right only while this is the
    // first run to write to it.
    m_checks.check(!m_log.lines.isEmpty() && m_log.lines.first().startsWith(QStringLiteral("info: Haiku is writing the summary"))
                       && m_log.lines.last().startsWith(QStringLiteral("success: Summary written")),
                   QStringLiteral("the run is logged"), CheckTexts::list(m_log.lines));
    const std::optional<QString> firstDetails = m_log.details.isEmpty() ? std::nullopt : m_log.details.first();
    m_checks.check(firstDetails == QStringLiteral("Claude Code \u00b7 haiku"), QStringLiteral("with the route and the model's id"),
                   CheckTexts::optional(firstDetails));
    m_checks.check(!arguments.contains(QStringLiteral("--effort")), QStringLiteral("no effort chosen: no --effort"));
    const std::optional<AnswerAuthor> author = AnswerAuthor::read(m_answer);
    m_checks.check(author == AnswerAuthor{QStringLiteral("Haiku"), QStringLiteral("haiku"), std::nullopt},
                   QStringLiteral("the answer's file keeps the model's name and id"), runAuthorText(author));
}

void FakeRunSection::checkEffortRun()
{
    m_deepAnswer = runWith(m_recorder, m_deep, Effort::high);
    const QStringList arguments = recordedArguments();
    m_checks.check(effortFollows(arguments, QStringLiteral("high")) && arguments.contains(QStringLiteral("haiku")),
                   QStringLiteral("an effort goes to claude as --effort high"));
    // The log still holds the first run's details, but that run had no effort, so a match can only
    // come from this one.
    m_checks.check(m_log.details.contains(QStringLiteral("Claude Code \u00b7 haiku \u00b7 effort high")),
                   QStringLiteral("and is logged"), m_log.detailsText());
}

void FakeRunSection::checkBlankAnswer()
{
    // The earlier Deep answer is removed first; otherwise its file would still be there and the
    // check that nothing was written would fail.
    SuiteTrash::deleteOutright(m_deepAnswer);
    const QString blank = FakeClaude::write(m_folder, FakeClaude::blankScript());
    try {
        runWith(blank, m_deep);
        m_checks.check(false, QStringLiteral("an empty answer fails"));
    } catch (const RecordingAnalysis::Failure& failure) {
        m_checks.check(failure == RecordingAnalysis::Failure::emptyAnswer(QStringLiteral("Haiku"))
                           && failure.localizedDescription() == QStringLiteral("Haiku's answer was empty.")
                           && !QFileInfo::exists(m_deepAnswer),
                       QStringLiteral("an empty answer fails, naming the model, and writes nothing"));
    }
}

void FakeRunSection::checkEarlierAnswers()
{
    // The fake gives the same answer each time, so the file is changed first: only then can the
    // kept text be told from the new one.
    TextFiles::writeAtomically(m_answer, QStringLiteral("Edited by hand.\n"));
    runWith(m_recorder, m_summary);
    // Matches the answer's name behind any prefix and a space, so the check doesn't depend on what
    // the trash folder puts in front.
    const QStringList trashed =
        QDir(m_trash).entryList({QStringLiteral("* ") + QFileInfo(m_answer).fileName()}, QDir::Files);
    // The size is tested first, as first() may not be called on an empty list.
    m_checks.check(trashed.size() == 1
                       && TextFiles::readUTF8(m_trash + QLatin1Char('/') + trashed.first()) == QStringLiteral("Edited by hand.\n"),
                   QStringLiteral("asked again, the earlier answer goes to the Trash rather than being overwritten"),
                   CheckTexts::list(trashed));
    m_checks.check(TextFiles::readUTF8(m_answer) == kAnswerText, QStringLiteral("and the new one takes its place"));

    TextFiles::writeAtomically(m_answer, QStringLiteral("Edited again.\n"));
    // What a volume without a Trash answers.
    const RecordingAnalysis::DiscardFunction noTrash = [](const QString& path) {
        throw FileError(FileError::Operation::trash, path, EOPNOTSUPP);
    };
    // The discard function throws, yet the run has to go on: it must move the old answer aside
    // under the "(previous)" name and still finish.
    runWith(m_recorder, m_summary, std::nullopt, noTrash);
    const QString previous = m_folder + QStringLiteral("/2026-09-26 15.00 Test call - Summary (previous).md");
    m_checks.check(TextFiles::readUTF8(previous) == QStringLiteral("Edited again.\n"),
                   QStringLiteral("on a volume without a Trash, it's kept next to the recording as \u201c\u2026 (previous).md\u201d"));
    SuiteTrash::deleteOutright(previous);
}

void FakeRunSection::checkErrorAnswer()
{
    const QString failing = FakeClaude::write(m_folder, FakeClaude::errorScript());
    SuiteTrash::deleteOutright(m_answer);
    try {
        runWith(failing, m_summary);
        m_checks.check(false, QStringLiteral("an error answer fails"));
    } catch (const ClaudeCode::Failure& failure) {
        m_checks.check(failure == ClaudeCode::Failure::failed(QStringLiteral("Claude AI usage limit reached")),
                       QStringLiteral("an error answer fails with Claude Code's message"));
    }
    // Stands after the try block, so it is checked whether the run failed as expected or returned.
    m_checks.check(!QFileInfo::exists(m_answer), QStringLiteral("and writes nothing"));
}

void FakeRunSection::checkCancelling()
{
    const QString sleeper = FakeClaude::write(m_folder, FakeClaude::sleepingScript(m_record));
    const SteadyClock::time_point start = SteadyClock::now();
    std::stop_source stop;
    std::exception_ptr outcome;
    bool returned = false;
    {
        // The inner block ends by joining the thread, so returned and outcome are read below only
        // after the task has finished and need no lock. The stop goes through the separate stop
        // source, whose token the scope takes inside the task.
        std::jthread task([&] {
            const Cancellation::Scope scope(stop.get_token());
            try {
                runWith(sleeper, m_summary);
                returned = true;
            } catch (...) {
                outcome = std::current_exception();
            }
        });
        // The wait is the behaviour: the tool is well into its sleep when the run is cancelled.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stop.request_stop();
    }
    if (returned) {
        m_checks.check(false, QStringLiteral("cancelling stops the run"));
        return;
    }
    try {
        // Thrown again here so that the type can be matched: only a CancellationError counts as
        // cancelled, and another exception leaves the step.
        std::rethrow_exception(outcome);
    } catch (const CancellationError&) {
        // The clock started before the half second of sleep, so about 4.5 s remain for the stop
        // itself.
        const bool quick = secondsSince(start) < 5;
        const std::optional<QString> group = TextFiles::readUTF8(m_record + QStringLiteral("/group"));
        // A missing group file counts as not ended. The group gets up to 3 s more, since its
        // processes may outlast the run's return for a moment.
        const bool ended = group && groupEndsWithin(group->trimmed().toLongLong(), 3);
        m_checks.check(quick && ended, QStringLiteral("cancelling stops the run and its process"),
                       QString::number(secondsSince(start), 'f', 2) + QStringLiteral(" s"));
    }
}

void FakeRunSection::checkTimeLimit()
{
    const QString sleeper = FakeClaude::write(m_folder, FakeClaude::sleepingScript(m_record));
    const QString what = QStringLiteral("a run past its timeout fails");
    try {
        runWith(sleeper, m_summary, std::nullopt, std::nullopt, 1);
        m_checks.check(false, what);
    } catch (const ClaudeCode::Failure& failure) {
        // With a limit of 1 s the failure is expected to carry 0, so its figure isn't the limit in
        // seconds.
        m_checks.check(failure == ClaudeCode::Failure::timedOut(0), what);
    }
}

void FakeRunSection::checkWithoutTranscript()
{
    const QString silent = m_folder + QStringLiteral("/2026-09-26 16.00 Silent.m4a");
    TextFiles::writeAtomically(silent, QString());
    const QString what = QStringLiteral("a recording without transcript isn't sent");
    try {
        // Uses the recorder, which would answer if asked, so a failure comes from the missing
        // transcript and not from the tool.
        runWith(m_recorder, m_summary, std::nullopt, std::nullopt, ClaudeCodeEngine::kTimeout, silent);
        m_checks.check(false, what);
    } catch (const std::exception& error) {
        m_checks.check(AppError::description(error).contains(QStringLiteral("no transcript")), what);
    }
}

void FakeRunSection::checkLocations()
{
    ClaudeCode::LookupCache cache;
    // Both lookups share one cache, so the miss for the first path mustn't decide the second. A
    // set location that is missing gives nothing, even where claude is installed elsewhere.
    m_checks.check(!ClaudeCode::locate(m_folder + QStringLiteral("/missing"), cache),
                   QStringLiteral("a location set in Settings that doesn't exist isn't used"));
    m_checks.check(ClaudeCode::locate(m_recorder, cache) == m_recorder, QStringLiteral("a location set in Settings is used"));
}

} // namespace

void AnalysisFakeRunChecks::checkFakeRuns()
{
    // The temporary section lives until run returns, which keeps the log and the fixtures in place
    // for all steps.
    FakeRunSection(*this).run();
}

} // namespace pm
