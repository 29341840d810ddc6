#pragma once
// What the program knows of Google's Gemini API outside transcription: its origin, its native and its
// chat-completions base addresses, the full list of models a key may use, and that list
// read into the catalog's model values (the chat models only).
// Stateless; any thread; the addresses are made once on first use.

#include "Models/ModelInfo.h"
#include "Network/HTTPClient.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

namespace pm::GeminiModels {

const QUrl& origin(); // where every API path is appended, the files' uploads too
const QUrl& address(); // the native API
const QUrl& chatAddress(); // the OpenAI-compatible chat completions

// Every page (at most 20) joined as {"models": [...]}; throws OpenRouterError for provider
// "Gemini", or a cancellation.
QByteArray modelList(const QString& key, std::shared_ptr<HTTPTransport> transport, const HTTPPacing& pacing,
                     const ActivityLogFunction& log = {}, Clock& clock = Clock::system());

// Throws OpenRouterError (invalid response) when the bytes aren't an object with a "models"
// list; entries of the wrong shape and models that don't answer prompts are left out.
QList<ModelInfo> decode(const QByteArray& data);

} // namespace pm::GeminiModels
