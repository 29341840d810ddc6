#pragma once
// How the Gemini client's retrying HTTPClient turns Gemini's failures into transcription
// errors: a refused key, Gemini's own message with its status, or an unexpected answer.
// Stateless; any thread.

#include "Models/GeminiHTTPError.h"
#include "Network/HTTPResponse.h"
#include "Transcription/TranscriptionError.h"

#include <QString>
#include <exception>

namespace pm::GeminiClientFailures {

inline const QString kProvider = QStringLiteral("Gemini");

GeminiHTTPError failure(const HTTPResponse& response);
std::exception_ptr finalError(const GeminiHTTPError& error);
std::exception_ptr invalidResponse(const QString& clause);
// Gemini's answer was not what the client expects, or Gemini says the transcription failed.
TranscriptionError unexpected(const QString& what);
TranscriptionError transcriptionFailed(const QString& why);

} // namespace pm::GeminiClientFailures
