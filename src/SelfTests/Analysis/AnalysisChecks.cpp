#include "SelfTests/Analysis/AnalysisChecks.h"

#include "Transcription/Transcript.h"

namespace pm {

namespace {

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

QList<AnalysisChecks::Section> AnalysisChecks::sections()
{
    return {
        {&AnalysisChecks::checkParsing},
        {&AnalysisChecks::checkArguments},
        {&AnalysisChecks::checkPrompts},
        {&AnalysisChecks::checkSpeakerRenaming},
        {&AnalysisChecks::checkFiles},
        {&AnalysisChecks::checkMarkdown},
        {&AnalysisChecks::checkFakeRuns},
        {&AnalysisChecks::checkServerSentEvents},
        {&AnalysisChecks::checkChatCompletions},
        {&AnalysisChecks::checkChatFailures},
        {&AnalysisChecks::checkPromptModels},
        {&AnalysisChecks::checkLive, true},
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
        m_root.runWithin([&] {
            for (const Section& section : sections) {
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
