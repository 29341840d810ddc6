/*
 * Builds the errors the Gemini client raises, all under one provider name: two come as exception
 * pointers that can be kept and rethrown later, two as values for the caller to throw on the spot.
 */
#include "Transcription/GeminiClientFailures.h"

#include "Transcription/TranscriptionError.h"

namespace pm::GeminiClientFailures {

GeminiHTTPError failure(const HTTPResponse& response)
{
    return GeminiHTTPError(response);
}

std::exception_ptr finalError(const GeminiHTTPError& error)
{
    // Asked first, because the general case below would report a refused key as an ordinary API
    // error with its status.
    if (error.isInvalidKey())
        return std::make_exception_ptr(TranscriptionError::invalidAPIKey(kProvider));
    return std::make_exception_ptr(TranscriptionError::api(kProvider, error.status(), error.message()));
}

std::exception_ptr invalidResponse(const QString& clause)
{
    return std::make_exception_ptr(TranscriptionError::invalidResponse(kProvider, clause));
}

TranscriptionError unexpected(const QString& what)
{
    return TranscriptionError::invalidResponse(kProvider, what);
}

TranscriptionError transcriptionFailed(const QString& why)
{
    return TranscriptionError::transcriptionFailed(kProvider, why);
}

} // namespace pm::GeminiClientFailures
