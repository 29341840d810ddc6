// An answer body from Gemini's Files or Interactions API: read as an interaction and as a
// file resource, it is either taken or refused as an unexpected answer, never anything
// else. A taken interaction is running, cut short, or ended; an ended one gives words that
// are never blank nor padded, whose times come only from numbers or texts of numbers; a
// taken file resource always has a name.

#include "Foundation/Trimming.h"
#include "FuzzCheck.h"
#include "Transcription/GeminiClient.h"
#include "Transcription/GeminiInteraction.h"
#include "Transcription/TranscriptionError.h"

#include <cmath>
#include <cstdint>

namespace {

using pm::fuzz::check;

bool isTrimmed(const QString& text)
{
    return !text.isEmpty() && !pm::Trimming::isWhiteSpace(text.front()) && !pm::Trimming::isWhiteSpace(text.back());
}

bool isFinite(const std::optional<double>& seconds)
{
    return !seconds || std::isfinite(*seconds);
}

void readInteraction(const QByteArray& bytes)
{
    pm::GeminiInteraction interaction;
    try {
        interaction = pm::GeminiInteraction::decode(bytes);
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::invalidResponse, "an unreadable interaction is an unexpected answer");
        return;
    }
    check(!(interaction.isRunning() && interaction.isIncomplete()), "running and cut short exclude each other");
    try {
        const pm::SliceTranscription answer = interaction.transcription();
        for (const pm::TranscribedWord& word : answer.words) {
            check(isTrimmed(word.text), "a word is never blank nor padded");
            check(isFinite(word.start) && isFinite(word.end), "word times are finite");
        }
        check(answer.segments.isEmpty() && !answer.cost && !answer.lacksWordTimes, "Gemini gives words only");
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::invalidResponse
                  || error.kind() == pm::TranscriptionError::Kind::transcriptionFailed,
              "an interaction fails as an unexpected answer or a failed transcription");
    }
}

void readFile(const QByteArray& bytes)
{
    try {
        check(!pm::GeminiClient::decodeFile(bytes).name.isEmpty(), "a file resource has a name");
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::invalidResponse, "an unreadable file is an unexpected answer");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readInteraction(bytes);
    readFile(bytes);
    return 0;
}
