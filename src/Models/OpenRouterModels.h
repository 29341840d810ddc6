#pragma once
// OpenRouter-shaped model lists (OpenRouter's own and the account's) read into the catalog's
// model values for one capability: maker and model names, prices per million tokens or per
// hour of audio, reasoning, longest answer, speech abilities, zero retention.
// Stateless; any thread.

#include "Models/ModelInfo.h"
#include "Models/OpenRouterAPI.h"
#include "Models/SpeechModelTable.h"

#include <QByteArray>
#include <QList>
#include <QSet>

namespace pm::OpenRouterModels {

struct Split {
    std::optional<QString> provider;
    QString name;
    bool operator==(const Split&) const = default;
};

// "Mistral: Mistral Medium 3.5" is ("Mistral", "Mistral Medium 3.5"); a name without a maker
// before ": " stays whole.
Split split(const QString& name);

// Throws OpenRouterError (invalid response, naming the provider) when the list can't be read;
// an element that doesn't read is left out.
QList<ModelInfo> decode(const QByteArray& data, OpenRouterAPI::ModelList list, const QString& provider,
                        const SpeechModelTable& speech, const QSet<QString>& zeroRetention, Route route);

} // namespace pm::OpenRouterModels
