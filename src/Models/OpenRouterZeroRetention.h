#pragma once
// OpenRouter's list of endpoints that keep no data, read into the set of model ids that
// have such an endpoint. Stateless; any thread.

#include <QByteArray>
#include <QSet>
#include <QString>

namespace pm::OpenRouterZeroRetention {

// Throws OpenRouterError (invalid response, naming the provider) when the list can't be read;
// an element without a model id is left out.
QSet<QString> decode(const QByteArray& data, const QString& provider);

} // namespace pm::OpenRouterZeroRetention
