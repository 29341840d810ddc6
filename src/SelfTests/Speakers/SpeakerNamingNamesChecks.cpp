/*
 * Feeds raw names to the transcript's cleaning function and compares each result with a fixed
 * expected text.
 */
#include "SelfTests/Speakers/SpeakerNamingNamesChecks.h"

#include "Foundation/DebugText.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Transcription/Transcript.h"

namespace pm {

void SpeakerNamingNamesChecks::checkNameCleaning()
{
    SelfTest::print(QStringLiteral("\nName cleaning"));
    // In order: a line break becomes one space and the outer spaces and final colon go; a colon
    // inside goes too; whitespace alone leaves nothing; 80 characters are cut to 60.
    const struct {
        QString input;
        QString expected;
    } pairs[] = {
        {QStringLiteral(" Alice\nKessow: "), QStringLiteral("Alice Kessow")},
        {QStringLiteral("Dr: Rho"), QStringLiteral("Dr Rho")},
        {QStringLiteral(" \n\t "), QString()},
        {QStringLiteral("x").repeated(80), QStringLiteral("x").repeated(60)},
    };
    for (const auto& pair : pairs) {
        const QString cleaned = Transcript::cleanSpeakerName(pair.input);
        check(cleaned == pair.expected,
              DebugText::quoted(pair.input) + QStringLiteral(" is written as ") + DebugText::quoted(pair.expected),
              [&cleaned] { return DebugText::quoted(cleaned); });
    }
}

} // namespace pm
