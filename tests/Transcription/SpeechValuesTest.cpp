#include "Transcription/SliceFormat.h"
#include "Transcription/SpeechStatus.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(SliceFormat, RecognisesAFileByItsExtensionInAnyCase)
{
    struct Case {
        QString extension;
        std::optional<SliceFormat> format;
    };
    const Case cases[] = {
        {"m4a", SliceFormat::aacMono16k}, {"M4A", SliceFormat::aacMono16k}, {"flac", SliceFormat::flacMono16k},
        {"FLAC", SliceFormat::flacMono16k}, {"wav", SliceFormat::wavMono16k}, {"mp3", std::nullopt},
        {"", std::nullopt}, {".wav", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sliceFormat(c.extension), c.format) << c.extension.toStdString();
}

TEST(SpeechStatus, RateLimitsDifferByProvider)
{
    EXPECT_EQ(SpeechStatus::rateLimited("Gemini"), SpeechStatus::rateLimited("Gemini"));
    EXPECT_NE(SpeechStatus::rateLimited("Gemini"), SpeechStatus::rateLimited("OpenRouter"));
    EXPECT_NE(SpeechStatus::rateLimited("Gemini"), SpeechStatus::rateLimitOver());
    EXPECT_NE(SpeechStatus::uploading(), SpeechStatus::transcribing());
}
