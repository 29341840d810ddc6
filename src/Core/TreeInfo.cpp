/*
 * Reads a tree's description in two steps, the file's bytes and then the JSON. Either step failing
 * gives none, while a JSON object that lacks a member still gives a value with that member absent.
 */
#include "Core/TreeInfo.h"

#include "Foundation/JSONRecord.h"
#include "Platform/TextFiles.h"

namespace pm {

std::optional<TreeInfo> TreeInfo::parse(const QByteArray& bytes)
{
    const std::optional<JSONRecord> record = JSONRecord::parseLeniently(bytes);
    if (!record)
        return std::nullopt;
    return TreeInfo{record->string(QStringLiteral("identifier")), record->string(QStringLiteral("version")),
                    record->string(QStringLiteral("build"))};
}

std::optional<TreeInfo> TreeInfo::read(const QString& tree)
{
    const std::optional<QByteArray> bytes = TextFiles::readBytes(tree + QLatin1Char('/') + QLatin1String(kFileName));
    return bytes ? parse(*bytes) : std::nullopt;
}

} // namespace pm
