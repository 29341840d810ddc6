// Scripted speech: how scripted lines become a slice's words and times.

#include "Transcription/ScriptedSpeech.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

TEST(ScriptedSpeech, ScriptedWordsKeepThePlaceOfPunctuationAndTimesOnlyWhenAsked)
{
    // The dash takes up a place without becoming a word: "Wait" is at 1 s, the dash at 1.35 s and
    // "now" at 1 + 2 × 0.35 = 1.7 s. The text keeps the punctuation that the words lose.
    const SliceTranscription dashed =
        ScriptedSpeech::transcription({{QStringLiteral("spk_1"), 2, "Wait \u2014 now."}}, 1, true, 0.35);
    ASSERT_EQ(dashed.words.size(), 2);
    EXPECT_EQ(dashed.words[1], (TranscribedWord{"now", QStringLiteral("spk_1"), 1.7, 1.98}));
    EXPECT_EQ(dashed.text, "Wait \u2014 now.");

    const SliceTranscription untimed = ScriptedSpeech::transcription({{std::nullopt, 2, "Wait now."}}, 0, false, 0.35);
    EXPECT_EQ(untimed.words, (QList<TranscribedWord>{{"Wait", std::nullopt, std::nullopt, std::nullopt},
                                                     {"now", std::nullopt, std::nullopt, std::nullopt}}));
    // With no lines the result equals a default one, even when times are asked for.
    EXPECT_EQ(ScriptedSpeech::transcription({}, 0, true, 0.35), SliceTranscription());
}

} // namespace
} // namespace pm
