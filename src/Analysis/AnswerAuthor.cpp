/*
 * Turns an answer's author into a small JSON object and back, and keeps that object in an extended
 * attribute of the answer file. Writing encodes first and reports a failed set as an exception,
 * while reading treats a missing, empty or undecodable attribute alike, as no author.
 */
#include "Analysis/AnswerAuthor.h"

#include "Foundation/JSONWriter.h"
#include "Platform/FileError.h"
#include "Platform/Xattr.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace pm {

namespace {
// These keys are stored with users' files: if "name" or "model" changed, attributes written
// earlier would no longer decode.
const QString kAuthorNameKey = QStringLiteral("name");
const QString kAuthorModelKey = QStringLiteral("model");
const QString kCutShortKey = QStringLiteral("cutShort");
} // namespace

QByteArray AnswerAuthor::encoded() const
{
    QJsonObject object{{kAuthorNameKey, name}, {kAuthorModelKey, model}};
    if (cutShort)
        object.insert(kCutShortKey, rawValue(*cutShort));
    return JSONWriter::write(object, {.escapeSlashes = true});
}

std::optional<AnswerAuthor> AnswerAuthor::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(data, &error).object();
    // Both strings must be present, though either may be empty.
    if (error.error != QJsonParseError::NoError || !object.value(kAuthorNameKey).isString()
        || !object.value(kAuthorModelKey).isString())
        return std::nullopt;
    AnswerAuthor author{object.value(kAuthorNameKey).toString(), object.value(kAuthorModelKey).toString(), std::nullopt};
    const QJsonValue limit = object.value(kCutShortKey);
    // No limit means the answer was not cut short, so the author is complete here.
    if (limit.isUndefined() || limit.isNull())
        return author;
    // An unknown word fails the whole decode, so that a cut answer is not taken for a complete
    // one.
    author.cutShort = fromRaw<AnswerLimit>(limit.toString());
    if (!limit.isString() || !author.cutShort)
        return std::nullopt;
    return author;
}

void AnswerAuthor::write(const QString& path) const
{
    const int failure = Xattr::set(path, QLatin1String(kAttributeName), encoded(), Xattr::Links::follow);
    if (failure != 0)
        throw FileError(FileError::Operation::write, path, failure);
}

std::optional<AnswerAuthor> AnswerAuthor::read(const QString& path)
{
    const std::optional<QByteArray> bytes = Xattr::get(path, QLatin1String(kAttributeName), Xattr::Links::follow);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return decode(*bytes);
}

} // namespace pm
