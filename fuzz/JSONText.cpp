// JSON text from outside: whatever QJsonDocument reads, JSONWriter must write so that it
// reads back as the same value, in every layout, with "/" escaped exactly when asked.

#include "Foundation/JSONWriter.h"
#include "FuzzCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

namespace {

QJsonValue valueOf(const QJsonDocument& document)
{
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// Whether some "/" of the JSON text is written bare, and whether some is written "\/".
struct Slashes {
    bool bare = false;
    bool escaped = false;
};

Slashes slashesIn(const QByteArray& json)
{
    Slashes slashes;
    for (qsizetype i = 0; i < json.size(); ++i) {
        if (json[i] == '/')
            slashes.bare = true;
        else if (json[i] == '\\' && ++i < json.size() && json[i] == '/')
            slashes.escaped = true;
    }
    return slashes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QJsonValue value = valueOf(document);

    for (const bool pretty : {false, true}) {
        for (const bool escapeSlashes : {false, true}) {
            const pm::JSONWriter::Options options{.sortedKeys = true, .escapeSlashes = escapeSlashes, .pretty = pretty};
            const QByteArray written = pm::JSONWriter::write(value, options);
            QJsonParseError rereadError{};
            const QJsonDocument reread = QJsonDocument::fromJson(written, &rereadError);
            check(rereadError.error == QJsonParseError::NoError, "written JSON reads back");
            check(valueOf(reread) == value, "written JSON reads back as the same value");
            check(pm::JSONWriter::write(valueOf(reread), options) == written, "writing JSON read back gives the same bytes");
            const Slashes slashes = slashesIn(written);
            check(!escapeSlashes || !slashes.bare, "every \"/\" is escaped when asked");
            check(escapeSlashes || !slashes.escaped, "no \"/\" is escaped unless asked");
        }
    }
    return 0;
}
