/*
 * Holds the errors of ClaudeCode and RecordingAnalysis to a name made of type and case alone,
 * asked for through their shared base AppError.
 */
#include "Analysis/ClaudeCode.h"
#include "Analysis/RecordingAnalysis.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>

using namespace pm;

TEST(AnalysisErrors, NameTheirCaseWithoutTheirPayload)
{
    // The payloads are what must stay out of the name: a path in a home folder, a program's
    // output, a recording's title, a model's name. The comparison is exact, so a payload that
    // slipped in would fail it, as would "ClaudeCode.Failure.timedOut" with its 15 behind it.
    const std::pair<std::shared_ptr<AppError>, const char*> cases[] = {
        {std::make_shared<ClaudeCode::Failure>(ClaudeCode::Failure::failed("/home/someone/claude: gone")),
         "ClaudeCode.Failure.failed"},
        {std::make_shared<ClaudeCode::Failure>(ClaudeCode::Failure::unreadableOutput("secret")),
         "ClaudeCode.Failure.unreadableOutput"},
        {std::make_shared<ClaudeCode::Failure>(ClaudeCode::Failure::timedOut(15)), "ClaudeCode.Failure.timedOut"},
        {std::make_shared<ClaudeCode::Failure>(ClaudeCode::Failure::notInstalled()), "ClaudeCode.Failure.notInstalled"},
        {std::make_shared<RecordingAnalysis::Failure>(RecordingAnalysis::Failure::noTranscript("Weekly sync")),
         "RecordingAnalysis.Failure.noTranscript"},
        {std::make_shared<RecordingAnalysis::Failure>(RecordingAnalysis::Failure::emptyAnswer("Haiku")),
         "RecordingAnalysis.Failure.emptyAnswer"},
        {std::make_shared<RecordingAnalysis::Failure>(
             RecordingAnalysis::Failure::cutBeforeAnswering("Haiku", AnswerLimit::context)),
         "RecordingAnalysis.Failure.cutBeforeAnswering"},
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(error->typeAndCase(), name);
}
