#include "Foundation/JSONFields.h"

#include "Foundation/DecodingError.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cmath>

namespace pm {

namespace {

// Doubles hold every integer up to 2^53 exactly; beyond it a "whole" number may not be one.
constexpr double kLargestExactInteger = 9007199254740992.0;

QString quoted(const QString& key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || std::fabs(number) > kLargestExactInteger)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

JSONFields JSONFields::parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodingError(QCoreApplication::translate("JSONFields", "it isn't JSON: %1").arg(error.errorString()));
    if (!document.isObject())
        throw DecodingError(QCoreApplication::translate("JSONFields", "the top level isn't an object"));
    return JSONFields(document.object());
}

JSONFields::JSONFields(QJsonObject object)
    : m_object(std::move(object))
{
}

std::optional<QJsonValue> JSONFields::member(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QJsonValue JSONFields::required(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    if (!value)
        throw DecodingError(QCoreApplication::translate("JSONFields", "%1 is missing").arg(quoted(key)));
    return *value;
}

void JSONFields::wrongKind(const QString& key, const char* kind)
{
    //: %1 = a member's name in quotes, %2 = what it should be ("a number")
    throw DecodingError(QCoreApplication::translate("JSONFields", "%1 isn't %2")
                            .arg(quoted(key), QCoreApplication::translate("JSONFields", kind)));
}

QJsonValue JSONFields::requiredOfKind(const QString& key, bool (QJsonValue::*isKind)() const, const char* kind) const
{
    const QJsonValue value = required(key);
    if (!(value.*isKind)())
        wrongKind(key, kind);
    return value;
}

QString JSONFields::string(const QString& key) const
{
    return requiredOfKind(key, &QJsonValue::isString, QT_TRANSLATE_NOOP("JSONFields", "text")).toString();
}

double JSONFields::number(const QString& key) const
{
    return requiredOfKind(key, &QJsonValue::isDouble, QT_TRANSLATE_NOOP("JSONFields", "a number")).toDouble();
}

qint64 JSONFields::integer(const QString& key) const
{
    const std::optional<qint64> whole = wholeNumber(required(key));
    if (!whole)
        wrongKind(key, QT_TRANSLATE_NOOP("JSONFields", "a whole number"));
    return *whole;
}

bool JSONFields::boolean(const QString& key) const
{
    return requiredOfKind(key, &QJsonValue::isBool, QT_TRANSLATE_NOOP("JSONFields", "true or false")).toBool();
}

JSONFields JSONFields::fields(const QString& key) const
{
    return JSONFields(requiredOfKind(key, &QJsonValue::isObject, QT_TRANSLATE_NOOP("JSONFields", "an object")).toObject());
}

std::optional<QString> JSONFields::optionalString(const QString& key) const
{
    return member(key) ? std::optional(string(key)) : std::nullopt;
}

std::optional<double> JSONFields::optionalNumber(const QString& key) const
{
    return member(key) ? std::optional(number(key)) : std::nullopt;
}

std::optional<qint64> JSONFields::optionalInteger(const QString& key) const
{
    return member(key) ? std::optional(integer(key)) : std::nullopt;
}

std::optional<QJsonArray> JSONFields::optionalArray(const QString& key) const
{
    if (!member(key))
        return std::nullopt;
    return requiredOfKind(key, &QJsonValue::isArray, QT_TRANSLATE_NOOP("JSONFields", "a list")).toArray();
}

std::optional<JSONFields> JSONFields::optionalFields(const QString& key) const
{
    return member(key) ? std::optional(fields(key)) : std::nullopt;
}

} // namespace pm
