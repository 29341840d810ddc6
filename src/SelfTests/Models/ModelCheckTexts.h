#pragma once
// How the model checks write values into their failure lines: a model choice, a prompt and a
// speech engine's limits, each with every field by name.
// Stateless; any thread.

#include <QString>
#include <optional>

namespace pm {

struct AnalysisPrompt;
struct ModelChoice;
struct SpeechLimits;

namespace ModelCheckTexts {

// ModelChoice(route: claudeCode, model: "opus")
QString choice(const ModelChoice& choice);
QString choice(const std::optional<ModelChoice>& choice);
// AnalysisPrompt(id: …, name: "Answer", text: "…", model: …, effort: …)
QString prompt(const AnalysisPrompt& prompt);
// SpeechLimits(longestAnnotatedSlice: 1800, …, segmentTimestamps: false)
QString limits(const SpeechLimits& limits);

} // namespace ModelCheckTexts

} // namespace pm
