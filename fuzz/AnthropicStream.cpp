// A streamed Messages answer as the network delivers it: the first byte sets the piece size
// (1 to 64 bytes), the rest is the body. However it is cut, reading it ends the same way; an
// answer always has its stop reason and is never a refusal; an error met before the answer
// leaves an empty reader.

#include "Analysis/AnthropicStreamReader.h"
#include "FuzzCheck.h"
#include "Models/AnthropicError.h"
#include "StreamPieces.h"

#include <cstdint>

namespace {

using pm::AnthropicError;
using pm::AnthropicStreamReader;
using pm::fuzz::check;
using pm::fuzz::outcome;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = pm::fuzz::PiecedBody::of(data, size);
    if (!input)
        return 0;
    const auto [piece, body] = *input;

    AnthropicStreamReader whole;
    const auto first = outcome<AnthropicError>(whole, body, body.size() + 1);
    AnthropicStreamReader inPieces;
    check(first == outcome<AnthropicError>(inPieces, body, piece), "the outcome doesn't depend on where the body is cut");

    if (const auto* answer = std::get_if<AnthropicStreamReader::Answer>(&first)) {
        check(answer->stopReason && answer->stopReason != QLatin1String("refusal"),
              "an answer has its stop reason and isn't a refusal");
        check(answer->fallbackModel || !answer->model || !answer->servedBy(*answer->model),
              "the model asked never serves in its own place");
    }
    if (std::holds_alternative<pm::fuzz::Retry>(first))
        check(whole.answer() == AnthropicStreamReader::Answer(), "a failure that may be retried leaves nothing behind");
    return 0;
}
