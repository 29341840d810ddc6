#include "SelfTests/Analysis/AnalysisChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/SelfTestOutput.h"
#include "Foundation/UUIDText.h"
#include "Platform/Paths.h"
#include "Platform/ScratchFolder.h"
#include "SelfTests/Analysis/CheckLine.h"
#include "Transcription/Transcript.h"

#include <QUuid>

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

// The description of whatever a section let escape; empty for what isn't an exception.
QString escapedError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return AppError::description(escaped);
    } catch (...) {
        return {};
    }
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

AnalysisChecks::AnalysisChecks()
    : m_folder(Paths::temporaryDirectory() + QStringLiteral("/Parleyminder-analysis-") + UUIDText::text(QUuid::createUuid()))
    , m_transcriptText(testCallTranscript())
{
}

void AnalysisChecks::run(bool live, const QList<Section>& sections)
{
    // A name of its own, made anew: only what this run made is ever removed.
    try {
        ScratchFolder::runWithin(m_folder, [&] {
            for (const Section& section : sections) {
                if (live || !section.liveOnly)
                    section.body(*this);
            }
        });
    } catch (...) {
        check(false, QStringLiteral("no unexpected error"), escapedError(std::current_exception()));
    }
}

void AnalysisChecks::check(bool ok, const QString& what, const QString& detail)
{
    ++(ok ? m_passed : m_failed);
    SelfTest::print(CheckLine::text(ok, what, detail));
}

void AnalysisChecks::title(const QString& text)
{
    SelfTest::print(QLatin1Char('\n') + text);
}

} // namespace pm
