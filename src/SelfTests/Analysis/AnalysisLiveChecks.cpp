/*
 * Sends a synthetic transcript through the installed Claude Code and prints the run's log and the
 * answer as it goes. It looks for the tool first and stops there if none is found. The run then
 * takes the same path as one with a fake tool, but the answer comes from a real model, so it is
 * checked only loosely.
 */
#include "SelfTests/Analysis/AnalysisLiveChecks.h"

#include "Analysis/AnalysisPrompt.h"
#include "Analysis/ClaudeCodeEngine.h"
#include "Analysis/RecordingAnalysis.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Analysis/SuiteTrash.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Transcription/Transcript.h"

#include <chrono>

namespace pm {

namespace {

// "  log success: Decisions written: … (3 s · 412 tokens in · 9 out)", as the run logs it.
void printLogLine(ActivityEntry::Level level, const QString& message, const std::optional<QString>& details)
{
    SelfTest::print(QStringLiteral("  log ") + rawValue(level) + QStringLiteral(": ") + message
                    + (details ? QStringLiteral(" (") + *details + QLatin1Char(')') : QString()));
}

} // namespace

void AnalysisLiveChecks::checkLive()
{
    title(QStringLiteral("Live run (real Claude Code, Haiku, synthetic transcript)"));
    // findClaudeCode() gives back something callable, and the second pair of parentheses does the
    // lookup.
    const std::optional<QString> tool = findClaudeCode()();
    if (!tool) {
        // A missing tool counts as a failed check, not as a skipped one.
        check(false, QStringLiteral("Claude Code is installed"));
        return;
    }
    const QString recording = folder() + QStringLiteral("/2026-09-26 17.00 Live test.m4a");
    TextFiles::writeAtomically(recording, QString());
    TextFiles::writeAtomically(Transcript::textURL(recording), transcriptText());

    AnalysisPrompt prompt;
    prompt.name = QStringLiteral("Decisions");
    prompt.text = QStringLiteral("List the decisions made in \"{{title}}\" as bullets, in English.");
    const auto start = std::chrono::steady_clock::now();
    ClaudeCodeEngine engine(*tool);
    const QString answerFile = RecordingAnalysis::run(recording, prompt, {Route::claudeCode, QStringLiteral("haiku")},
                                                      std::nullopt, std::nullopt, std::nullopt, engine, &printLogLine,
                                                      SuiteTrash::discard(folder()));
    const QString answer = TextFiles::readUTF8OrThrow(answerFile);
    QStringList shown;
    // Blank lines are dropped for the printout only; the check below reads the full answer.
    for (const QString& line : answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        shown.append(QStringLiteral("  | ") + line);
    SelfTest::print(shown.join(QLatin1Char('\n')));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    // A model's wording changes from run to run, so one word is looked for, whatever its case.
    check(!answer.isEmpty() && answer.toLower().contains(QStringLiteral("budget")),
          QStringLiteral("Claude answered about the transcript"), QString::number(seconds) + QStringLiteral(" s"));
}

} // namespace pm
