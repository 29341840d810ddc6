#pragma once
// Reads a JSON object the way a typed record is decoded: a missing key or null is absent,
// a present value of another kind is an error whose description names the key by its
// path ("“data.usage” is missing"). A plain value; any thread.

#include "Foundation/AppError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <optional>
#include <type_traits>

namespace pm {

class JSONRecord {
public:
    // A reading fault; the description is a clause that fits inside parentheses.
    class Error : public AppError {
    public:
        explicit Error(QString description)
            : m_description(std::move(description))
        {
        }
        QString localizedDescription() const override { return m_description; }

    private:
        QString m_description;
    };

    // The whole document as a record; throws Error when it isn't JSON or isn't an object.
    static JSONRecord parse(const QByteArray& bytes);
    // An element of a list read as a record; throws Error when it isn't an object.
    static JSONRecord element(const QJsonValue& value, const QString& path);

    // Each element of the list under the key read with read (which takes a JSONRecord and
    // may throw Error), in order; elements that don't read are left out.
    template <typename Read>
    auto eachReadable(const QJsonArray& elements, const QString& key, Read read) const
        -> QList<std::invoke_result_t<Read, const JSONRecord&>>
    {
        QList<std::invoke_result_t<Read, const JSONRecord&>> values;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            try {
                values.append(read(element(elements.at(i), pathOf(key) + QStringLiteral("[%1]").arg(i))));
            } catch (const Error&) {
                // Lenient: the list still reads.
            }
        }
        return values;
    }

    // A JSON number that is a whole number a qint64 holds; none for any other value.
    static std::optional<qint64> wholeNumber(const QJsonValue& value);
    // Such a whole number when it is above 0; none otherwise.
    static std::optional<qint64> positiveWholeNumber(const QJsonValue& value);

    const QJsonObject& object() const { return m_object; }
    // The value under the key; undefined or null when absent.
    QJsonValue value(const QString& key) const { return m_object.value(key); }

    // Absent when missing or null; throw Error when present of another kind.
    std::optional<QString> string(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QStringList> stringList(const QString& key) const;
    std::optional<QJsonArray> array(const QString& key) const;
    std::optional<JSONRecord> record(const QString& key) const;

    // As above, and missing or null is an error too.
    QString requiredString(const QString& key) const;
    double requiredNumber(const QString& key) const;
    QJsonArray requiredArray(const QString& key) const;
    JSONRecord requiredRecord(const QString& key) const;

    // The path of a key of this record, as errors name it.
    QString pathOf(const QString& key) const;

private:
    JSONRecord(QJsonObject object, QString path);

    // The value, none when missing or null.
    std::optional<QJsonValue> present(const QString& key) const;
    [[noreturn]] void throwWrongKind(const QString& key, const QString& kind) const;
    template <typename T>
    T required(const QString& key, std::optional<T> value) const;

    QJsonObject m_object;
    QString m_path; // empty for the document itself
};

} // namespace pm
