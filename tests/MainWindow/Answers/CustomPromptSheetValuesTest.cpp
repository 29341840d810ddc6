#include "MainWindow/Answers/CustomPromptSheet.h"

#include "Analysis/AnalysisPrompt.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace pm {

// Found by argument-dependent lookup.
static void PrintTo(const CustomPromptSheetValues& values, std::ostream* out)
{
    *out << "{" << values.answerRunning << " | " << values.note.toStdString() << " | " << values.canAsk << "}";
}

} // namespace pm

TEST(CustomPromptSheetValues, AsksAQuestionThatIsNotBlankWhileNoAnswerToItIsWritten)
{
    using Values = CustomPromptSheetValues;
    const QString recording = QStringLiteral("/recordings/2025-03-04 10.30 Call.m4a");
    const QString saved = QStringLiteral("The transcript is sent along with the prompt. Its answer is saved next to the "
                                         "recording as “2025-03-04 10.30 Call - Answer.md”; an earlier one goes to the "
                                         "Trash.");
    const QString waits = QStringLiteral("An answer to a custom prompt is being written for this recording: wait for "
                                         "it, or cancel it, before asking again.");
    const struct {
        const char* text;
        bool running;
        Values shown;
    } cases[] = {
        {"", false, {false, saved, false}},
        {"  \n\t\n ", false, {false, saved, false}},
        {"\u00a0\u2003", false, {false, saved, false}},
        {"?", false, {false, saved, true}},
        {"Who owns the launch?", false, {false, saved, true}},
        {"Who owns the launch?", true, {true, waits, false}},
        {"", true, {true, waits, false}},
    };
    for (const auto& c : cases) {
        AnalysisPrompt prompt = AnalysisPrompt::custom();
        prompt.text = QString::fromUtf8(c.text);
        EXPECT_EQ(CustomPromptSheet::values(recording, prompt, c.running), c.shown) << c.text << " " << c.running;
    }
}
