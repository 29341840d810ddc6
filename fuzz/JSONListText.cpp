// JSON objects from outside whose long lists are joined as the text that was sent: the text
// given for a list, whenever its count is what a JSON reader read, reads as that very list.

#include "Foundation/JSONListText.h"
#include "FuzzCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<pm::JSONListText::Elements> elements = pm::JSONListText::of(bytes, QLatin1String("models"));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!elements || !document.isObject())
        return 0;
    const QJsonArray read = document.object().value(QStringLiteral("models")).toArray();
    check(elements->count >= 0, "a list has no fewer than no elements");
    if (elements->count == read.size())
        check(QJsonDocument::fromJson("[" + elements->text.toByteArray() + "]").array() == read,
              "the text reads as the list");
    return 0;
}
