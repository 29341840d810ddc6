/*
 * Reads a list of models out of JSON bytes, leaving each element to the caller's reader.
 */
#include "Models/ModelListDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm::ModelListDocument {

std::optional<QList<ModelInfo>> models(const QByteArray& data, const QString& key,
                                       const std::function<std::optional<ModelInfo>(const QJsonValue&)>& read)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonValue list = document.object().value(key);
    // Bytes that don't parse give a null document, whose object() is empty, so the lookup above
    // does no harm. An empty list is still a result, not nullopt.
    if (!document.isObject() || !list.isArray())
        return std::nullopt;
    const QJsonArray elements = list.toArray();
    QList<ModelInfo> models;
    models.reserve(elements.size());
    for (const QJsonValue element : elements) {
        if (std::optional<ModelInfo> model = read(element))
            models.append(std::move(*model));
    }
    return models;
}

} // namespace pm::ModelListDocument
