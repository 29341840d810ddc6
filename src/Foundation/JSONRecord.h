#pragma once
// The one reader of JSON members: reads a JSON object the way a typed record is decoded. A
// missing key or null is absent; a present value of another kind is a DecodingError that names
// the key ("“data.usage” isn't a number"), or, in a lenient record, absent too. Records read
// from a record keep its way of reading. A plain value; any thread.

#include "Foundation/DecodingError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>
#include <type_traits>

namespace pm {

class JSONRecord {
public:
    // The words of the faults; each reader's users keep the ones they have always seen.
    enum class Wording {
        paths,      // “data.usage” isn't a number; it isn't JSON: … at byte 6; it isn't a JSON object
        keys,       // "usage" isn't a number; it isn't JSON: …; the top level isn't an object
        curlyKeys,  // “usage” isn't a number; it isn't JSON: …; it isn't a JSON object
    };

    // The whole document as a record; throws DecodingError when it isn't JSON or isn't an object.
    static JSONRecord parse(const QByteArray& bytes, Wording wording = Wording::paths);
    // The document read leniently: a member of another kind reads as absent, in it and in the
    // records read from it. None when it isn't a JSON object.
    static std::optional<JSONRecord> parseLeniently(const QByteArray& bytes);
    // An object already read, as a record of its own (an empty one has no members).
    explicit JSONRecord(QJsonObject object = {}, Wording wording = Wording::paths);
    // An element of a list read as a record; throws DecodingError when it isn't an object.
    static JSONRecord element(const QJsonValue& value, const QString& path);

    // Each element of the list under the key read with read (which takes a JSONRecord and
    // may throw DecodingError), in order; elements that don't read are left out.
    template <typename Read>
    auto eachReadable(const QJsonArray& elements, const QString& key, Read read) const
        -> QList<std::invoke_result_t<Read, const JSONRecord&>>
    {
        QList<std::invoke_result_t<Read, const JSONRecord&>> values;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            try {
                values.append(read(nested(elements.at(i), elementPath(key, i))));
            } catch (const DecodingError&) {
                // Lenient: the list still reads.
            }
        }
        return values;
    }

    // Each element of the list under the key read in turn with read (which takes a JSONRecord),
    // in order; absent when the list is. Every element must be an object: one that isn't is a
    // fault ("“steps” holds something other than objects"), in a lenient record an absent list.
    template <typename Read>
    auto eachRecord(const QString& key, Read read) const
        -> std::optional<QList<std::invoke_result_t<Read, const JSONRecord&>>>
    {
        const std::optional<QJsonArray> elements = array(key);
        if (!elements)
            return std::nullopt;
        QList<std::invoke_result_t<Read, const JSONRecord&>> values;
        values.reserve(elements->size());
        for (qsizetype i = 0; i < elements->size(); ++i) {
            const QJsonValue element = elements->at(i);
            if (!element.isObject() && m_lenient)
                return std::nullopt;
            if (!element.isObject())
                throwNotAllObjects(key);
            values.append(read(nested(element, elementPath(key, i))));
        }
        return values;
    }

    const QJsonObject& object() const { return m_object; }
    // The value under the key; undefined or null when absent.
    QJsonValue value(const QString& key) const { return m_object.value(key); }

    // Absent when missing or null; throw DecodingError when present of another kind.
    std::optional<QString> string(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;  // as JSONNumbers::integer reads it
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QStringList> stringList(const QString& key) const;
    std::optional<QJsonArray> array(const QString& key) const;
    std::optional<JSONRecord> record(const QString& key) const;

    // As above, and missing or null is a fault too.
    QString requiredString(const QString& key) const;
    double requiredNumber(const QString& key) const;
    qint64 requiredInteger(const QString& key) const;
    bool requiredBoolean(const QString& key) const;
    QJsonArray requiredArray(const QString& key) const;
    JSONRecord requiredRecord(const QString& key) const;

    // The key of this record as faults name it: its path from the document ("data.usage")
    // in the paths wording, else the key alone.
    QString pathOf(const QString& key) const;

private:
    JSONRecord(QJsonObject object, Wording wording, bool lenient, QString path);

    // A record read from this one, at the path, reading as this one does; throws DecodingError
    // when the value isn't an object.
    JSONRecord nested(const QJsonValue& value, const QString& path) const;
    // The path of an element of the list under the key; empty where faults don't name paths.
    QString elementPath(const QString& key, qsizetype index) const;
    // The value, none when missing or null.
    std::optional<QJsonValue> present(const QString& key) const;
    // The member converted by convert, which gives none for a value of another kind than kind.
    template <typename Convert>
    auto ofKind(const QString& key, const char* kind, Convert convert) const -> decltype(convert(QJsonValue()));
    [[noreturn]] void throwFault(const char* sentence, const QString& key, const char* kind = nullptr) const;
    [[noreturn]] void throwNotAllObjects(const QString& key) const;
    template <typename T>
    T required(const QString& key, std::optional<T> value) const;

    QJsonObject m_object;
    Wording m_wording;
    bool m_lenient;
    QString m_path;  // in the paths wording; empty for the document itself
};

} // namespace pm
