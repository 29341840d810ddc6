// An answer body from an OpenRouter-shaped transcription endpoint, read for requests that
// ask for more or less: it is either taken or refused as an unexpected answer, never anything
// else. A taken answer's words and passages are never blank nor padded, carry times only when
// times were asked and speakers only when speakers were; a text-only request gets text alone.
// The same bytes as a provider's refusal message name at most an option the request sent.

#include "Foundation/Trimming.h"
#include "FuzzCheck.h"
#include "Transcription/OpenRouterTranscriptionRequest.h"
#include "Transcription/TranscriptionError.h"

#include <cstdint>

namespace {

using pm::fuzz::check;

bool isTrimmed(const QString& text)
{
    return !text.isEmpty() && !pm::Trimming::isWhiteSpace(text.front()) && !pm::Trimming::isWhiteSpace(text.back());
}

template <typename Piece>
void checkPiece(const Piece& piece, const pm::OpenRouterTranscriptionRequest& request)
{
    check(isTrimmed(piece.text), "a word or passage is never blank nor padded");
    check(request.keepsTimes || (!piece.start && !piece.end), "times only when they were asked for");
    check(request.diarize || !piece.speaker, "speakers only when they were asked for");
}

void read(const QByteArray& bytes, const pm::OpenRouterTranscriptionRequest& request)
{
    pm::SliceTranscription answer;
    try {
        answer = request.read(bytes, QStringLiteral("OpenRouter"));
    } catch (const pm::TranscriptionError& error) {
        check(error.kind() == pm::TranscriptionError::Kind::invalidResponse, "an unreadable answer is unexpected");
        return;
    }
    check(answer.text.isEmpty() || isTrimmed(answer.text), "the text is trimmed");
    check(answer.words.isEmpty() || answer.segments.isEmpty(), "words and passages never come together");
    check(request.verbose || (answer.words.isEmpty() && answer.segments.isEmpty()), "a text-only request gets text");
    check(!answer.lacksWordTimes, "reading never decides about missing word times");
    for (const pm::TranscribedWord& word : answer.words)
        checkPiece(word, request);
    for (const pm::TranscribedSegment& segment : answer.segments)
        checkPiece(segment, request);
}

pm::OpenRouterTranscriptionRequest request(bool diarize, bool times)
{
    pm::SpeechAbilities abilities;
    pm::TranscriptionOptions options;
    options.diarization = diarize;
    options.wordTimestamps = times;
    return pm::OpenRouterTranscriptionRequest(QStringLiteral("fuzz"), pm::SliceFormat::aacMono16k, options, abilities);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool diarize : {false, true}) {
        for (const bool times : {false, true}) {
            const pm::OpenRouterTranscriptionRequest asked = request(diarize, times);
            read(bytes, asked);
            const std::optional<pm::SpeechOption> refused = asked.refusedOption(QString::fromUtf8(bytes));
            check(!refused || asked.options().contains(*refused), "a refusal names an option that was sent");
        }
    }
    return 0;
}
