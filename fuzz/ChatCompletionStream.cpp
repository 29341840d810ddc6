// A streamed chat answer as the network delivers it: the first byte sets the piece size (1 to
// 64 bytes), the rest is the body. However it is cut, reading it ends the same way; an
// answer is only ever a whole one; an error met before the answer leaves an empty reader.

#include "Analysis/ChatCompletionReader.h"
#include "FuzzCheck.h"
#include "Models/OpenRouterError.h"
#include "StreamPieces.h"

#include <cstdint>

namespace {

using pm::ChatCompletionReader;
using pm::OpenRouterError;
using pm::fuzz::check;
using pm::fuzz::outcome;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = pm::fuzz::PiecedBody::of(data, size);
    if (!input)
        return 0;
    const auto [piece, body] = *input;

    ChatCompletionReader whole(QStringLiteral("OpenRouter"));
    const auto first = outcome<OpenRouterError>(whole, body, body.size() + 1);
    ChatCompletionReader inPieces(QStringLiteral("OpenRouter"));
    check(first == outcome<OpenRouterError>(inPieces, body, piece), "the outcome doesn't depend on where the body is cut");

    if (const auto* answer = std::get_if<ChatCompletionReader::Answer>(&first)) {
        check(answer->finishReason != QLatin1String("content_filter") && answer->finishReason != QLatin1String("error"),
              "a filtered or failed answer is never returned");
        check(answer->finishReason || body.contains("[DONE]"), "an answer without a finish reason saw the end mark");
    }
    if (std::holds_alternative<pm::fuzz::Retry>(first)) {
        whole.read("data: [DONE]\n\n");
        check(whole.finish() == ChatCompletionReader::Answer(), "a failure that may be retried leaves nothing behind");
    }
    return 0;
}
