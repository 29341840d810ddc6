#pragma once
// A JSON object read member by member, strictly: a required member must be there and of its
// kind, an optional one may be absent or null but not of another kind. The first fault throws
// a DecodingError that names the member. Other members are ignored.
// A plain value; any thread.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace pm {

class JSONFields {
public:
    // The bytes as a JSON object; throws DecodingError when they aren't JSON or not an object.
    static JSONFields parse(const QByteArray& bytes);

    explicit JSONFields(QJsonObject object);

    const QJsonObject& object() const { return m_object; }

    QString string(const QString& key) const;
    double number(const QString& key) const;
    qint64 integer(const QString& key) const;  // a number without a fraction
    bool boolean(const QString& key) const;
    JSONFields fields(const QString& key) const;  // a nested object

    std::optional<QString> optionalString(const QString& key) const;
    std::optional<double> optionalNumber(const QString& key) const;
    std::optional<qint64> optionalInteger(const QString& key) const;
    std::optional<QJsonArray> optionalArray(const QString& key) const;
    std::optional<JSONFields> optionalFields(const QString& key) const;

private:
    // The member, or none when absent or null.
    std::optional<QJsonValue> member(const QString& key) const;
    QJsonValue required(const QString& key) const;
    static QJsonValue ofKind(const QString& key, const QJsonValue& value, bool (QJsonValue::*isKind)() const,
                             const char* kind);
    static qint64 integerOf(const QString& key, const QJsonValue& value);
    [[noreturn]] static void wrongKind(const QString& key, const char* kind);

    QJsonObject m_object;
};

} // namespace pm
