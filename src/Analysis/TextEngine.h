#pragma once
// The interface of a language model that answers prompts about transcripts. An engine is
// built for one job; generate blocks the calling worker thread while the model writes.

#include "Analysis/TextRequest.h"
#include "Analysis/TextResult.h"

namespace pm {

class TextEngine {
public:
    virtual ~TextEngine() = default;

    // Blocks until the answer is complete. Stops when Cancellation::current() is cancelled
    // and throws CancellationError; other failures are the provider's errors, each an
    // AppError whose description the user reads. One call at a time.
    virtual TextResult generate(const TextRequest& request) = 0;
};

} // namespace pm
