#include "Foundation/JSONRecord.h"

#include "Foundation/JSONStringList.h"
#include "Foundation/QuotedText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cmath>

namespace pm {

JSONRecord::JSONRecord(QJsonObject object, QString path)
    : m_object(std::move(object))
    , m_path(std::move(path))
{
}

JSONRecord JSONRecord::parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        //: Why JSON couldn't be read: %1 = the parser's words, %2 = the byte offset
        throw Error(QCoreApplication::translate("JSONRecord", "it isn't JSON: %1 at byte %2")
                        .arg(error.errorString())
                        .arg(error.offset));
    }
    if (!document.isObject())
        throw Error(QCoreApplication::translate("JSONRecord", "it isn't a JSON object"));
    return JSONRecord(document.object(), {});
}

JSONRecord JSONRecord::element(const QJsonValue& value, const QString& path)
{
    if (!value.isObject()) {
        //: Why JSON couldn't be read: %1 = where in the document ("data[2]")
        throw Error(QCoreApplication::translate("JSONRecord", "%1 isn't an object").arg(QuotedText::curly(path)));
    }
    return JSONRecord(value.toObject(), path);
}

std::optional<qint64> JSONRecord::wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself doesn't fit; every double below it that is whole does.
    if (number != std::trunc(number) || !(std::abs(number) < 9223372036854775808.0))
        return std::nullopt;
    return value.toInteger(qint64(number));
}

std::optional<qint64> JSONRecord::positiveWholeNumber(const QJsonValue& value)
{
    const std::optional<qint64> number = wholeNumber(value);
    return number && *number > 0 ? number : std::nullopt;
}

QString JSONRecord::pathOf(const QString& key) const
{
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

std::optional<QJsonValue> JSONRecord::present(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void JSONRecord::throwWrongKind(const QString& key, const QString& kind) const
{
    //: Why JSON couldn't be read: %1 = the key ("data.usage"), %2 = what it should be ("a number")
    throw Error(QCoreApplication::translate("JSONRecord", "%1 isn't %2").arg(QuotedText::curly(pathOf(key)), kind));
}

template <typename T>
T JSONRecord::required(const QString& key, std::optional<T> value) const
{
    if (!value) {
        //: Why JSON couldn't be read: %1 = the key ("data.usage")
        throw Error(QCoreApplication::translate("JSONRecord", "%1 is missing").arg(QuotedText::curly(pathOf(key))));
    }
    return *std::move(value);
}

std::optional<QString> JSONRecord::string(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "text"));
    return value->toString();
}

std::optional<double> JSONRecord::number(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isDouble())
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "a number"));
    return value->toDouble();
}

std::optional<qint64> JSONRecord::integer(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    const std::optional<qint64> whole = wholeNumber(*value);
    if (!whole)
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "a whole number"));
    return whole;
}

std::optional<bool> JSONRecord::boolean(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "true or false"));
    return value->toBool();
}

std::optional<QStringList> JSONRecord::stringList(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    const std::optional<QStringList> strings = JSONStringList::from(*value);
    if (!strings)
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "a list of texts"));
    return strings;
}

std::optional<QJsonArray> JSONRecord::array(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "a list"));
    return value->toArray();
}

std::optional<JSONRecord> JSONRecord::record(const QString& key) const
{
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        throwWrongKind(key, QCoreApplication::translate("JSONRecord", "an object"));
    return JSONRecord(value->toObject(), pathOf(key));
}

QString JSONRecord::requiredString(const QString& key) const
{
    return required(key, string(key));
}

double JSONRecord::requiredNumber(const QString& key) const
{
    return required(key, number(key));
}

QJsonArray JSONRecord::requiredArray(const QString& key) const
{
    return required(key, array(key));
}

JSONRecord JSONRecord::requiredRecord(const QString& key) const
{
    return required(key, record(key));
}

} // namespace pm
