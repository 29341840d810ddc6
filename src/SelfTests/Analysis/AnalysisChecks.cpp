/*
 * Lists the suite's sections in order and runs them inside one guarded working folder. Each entry
 * makes a short-lived checks object from the suite it is handed, calls one method on it and drops
 * it; the results stay in the shared run.
 */
#include "SelfTests/Analysis/AnalysisChecks.h"

#include "SelfTests/Analysis/AnalysisChatFailureChecks.h"
#include "SelfTests/Analysis/AnalysisChatRunChecks.h"
#include "SelfTests/Analysis/AnalysisClaudeCodeChecks.h"
#include "SelfTests/Analysis/AnalysisEventChecks.h"
#include "SelfTests/Analysis/AnalysisFakeRunChecks.h"
#include "SelfTests/Analysis/AnalysisFileChecks.h"
#include "SelfTests/Analysis/AnalysisLiveChecks.h"
#include "SelfTests/Analysis/AnalysisMarkdownChecks.h"
#include "SelfTests/Analysis/AnalysisPromptChecks.h"
#include "SelfTests/Analysis/AnalysisPromptModelChecks.h"
#include "SelfTests/Analysis/AnalysisSpeakerChecks.h"
#include "Transcription/Transcript.h"

namespace pm {

namespace {

// Other checks rely on this text: the chat run expects "Test call" from the first line as the
// prompt's title. The accented letters take two bytes each in UTF-8, so characters and bytes
// differ in number.
QString testCallTranscript()
{
    return QStringLiteral("2026-09-26 15.00 Test call\n"
                          "Transcribed with gemini-3.5-transcribe \u00b7 26 Sep 2026 \u00b7 1 min\n"
                          "\n"
                          "[00:00:02] Speaker 1: Bonjour \u00e0 tous, on valide le budget marketing aujourd'hui ?\n"
                          "[00:00:09] Speaker 2: Oui, je propose de l'augmenter de dix pour cent, et Alice envoie le plan "
                          "vendredi.\n"
                          "[00:00:17] Speaker 1: D'accord, c'est valid\u00e9.\n"
                          "\n")
        + Transcript::signature() + QLatin1Char('\n');
}

} // namespace

// A new section takes effect only once it is listed here. The flag on the last entry marks it as
// live only.
QList<AnalysisChecks::Section> AnalysisChecks::sections()
{
    return {
        {[](AnalysisChecks& checks) { AnalysisClaudeCodeChecks(checks).checkParsing(); }},
        {[](AnalysisChecks& checks) { AnalysisClaudeCodeChecks(checks).checkArguments(); }},
        {[](AnalysisChecks& checks) { AnalysisPromptChecks(checks).checkPrompts(); }},
        {[](AnalysisChecks& checks) { AnalysisSpeakerChecks(checks).checkSpeakerRenaming(); }},
        {[](AnalysisChecks& checks) { AnalysisFileChecks(checks).checkFiles(); }},
        {[](AnalysisChecks& checks) { AnalysisMarkdownChecks(checks).checkMarkdown(); }},
        {[](AnalysisChecks& checks) { AnalysisFakeRunChecks(checks).checkFakeRuns(); }},
        {[](AnalysisChecks& checks) { AnalysisEventChecks(checks).checkServerSentEvents(); }},
        {[](AnalysisChecks& checks) { AnalysisChatRunChecks(checks).checkChatCompletions(); }},
        {[](AnalysisChecks& checks) { AnalysisChatFailureChecks(checks).checkChatFailures(); }},
        {[](AnalysisChecks& checks) { AnalysisPromptModelChecks(checks).checkPromptModels(); }},
        {[](AnalysisChecks& checks) { AnalysisLiveChecks(checks).checkLive(); }, true},
    };
}

AnalysisChecks::AnalysisChecks(FindTool findClaudeCode)
    : m_root(QStringLiteral("analysis"))
    , m_transcriptText(testCallTranscript())
    , m_findClaudeCode(std::move(findClaudeCode))
{
}

void AnalysisChecks::run(bool live, const QList<Section>& sections)
{
    suiteRun().guarded(QStringLiteral("no unexpected error"), [&] {
        // The guard is the outer of the two calls, so an error while the folder is being made is
        // counted too.
        m_root.runWithin([&] {
            for (const Section& section : sections) {
                // Without "live" eleven of the twelve listed sections run; with it, all twelve.
                if (live || !section.liveOnly)
                    section.body(*this);
            }
        });
    });
}


void AnalysisChecks::title(const QString& text)
{
    SelfTest::SuiteRun::title(text);
}

} // namespace pm
