#pragma once
// Transcription models the pickers, the browser and the status view of this folder's checks offer.
// Plain values; any thread.

#include "Models/ModelCatalog.h"
#include "Models/ModelChoice.h"

namespace pm::test {

inline const ModelChoice kGemini{Route::gemini, QLatin1String(ModelCatalog::kGeminiTranscriptionModel)};
inline const ModelChoice kVoxtral{Route::openRouter, QStringLiteral("mistralai/voxtral-mini-transcribe")};

} // namespace pm::test
