/*
 * Checks the names that recording errors report through their common AppError base. Each error is
 * built with its factory function, and typeAndCase() must return the type and case joined by dots,
 * free of file names, paths or messages.
 */
#include "Recording/AudioImportFailure.h"
#include "Recording/AudioMixer.h"
#include "Recording/RecordingTags.h"
#include "Recording/SessionError.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>

using namespace pm;

TEST(RecordingErrors, NameTheirCaseWithoutTheirPayload)
{
    // Pointers to the base let four error types share one table without being sliced. The payloads
    // are there to be left out: copyFailed("/home/someone") must still give just
    // "RecordingTags.TagError.copyFailed".
    const std::pair<std::shared_ptr<AppError>, const char*> cases[] = {
        {std::make_shared<AudioImport::Failure>(AudioImport::Failure::unreadable("Call.mp3", "bad")),
         "AudioImport.Failure.unreadable"},
        {std::make_shared<AudioImport::Failure>(AudioImport::Failure::noSound("Call.mp4")),
         "AudioImport.Failure.noSound"},
        {std::make_shared<AudioImport::Failure>(AudioImport::Failure::conversion("Call.ogg", "it stopped.")),
         "AudioImport.Failure.conversion"},
        {std::make_shared<AudioMixer::MixError>(AudioMixer::MixError::noAudio()), "AudioMixer.MixError.noAudio"},
        {std::make_shared<AudioMixer::MixError>(AudioMixer::MixError::renderFailed()),
         "AudioMixer.MixError.renderFailed"},
        {std::make_shared<RecordingTags::TagError>(RecordingTags::TagError::cantCopy()),
         "RecordingTags.TagError.cantCopy"},
        {std::make_shared<RecordingTags::TagError>(RecordingTags::TagError::copyFailed("/home/someone")),
         "RecordingTags.TagError.copyFailed"},
        {std::make_shared<SessionError>(SessionError::nothingToRecord("no microphone")),
         "SessionError.nothingToRecord"},
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(error->typeAndCase(), name);
}
