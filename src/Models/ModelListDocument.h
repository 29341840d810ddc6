#pragma once
// What the providers' model list documents share: the models read from the list under a key
// of the document, and the plain clauses of the unexpected-answer errors about such lists and
// the addresses they are asked at. Stateless; any thread.

#include "Models/ModelInfo.h"

#include <QByteArray>
#include <QJsonValue>
#include <functional>
#include <optional>

namespace pm::ModelListDocument {

inline constexpr char kUnreadable[] = "the model list couldn't be read";
inline constexpr char kBadAddress[] = "bad address";

// Each element of the list under the key read with read, in order (none leaves it out); none
// when the bytes aren't a JSON object with a list under the key.
std::optional<QList<ModelInfo>> models(const QByteArray& data, const QString& key,
                                       const std::function<std::optional<ModelInfo>(const QJsonValue&)>& read);

} // namespace pm::ModelListDocument
