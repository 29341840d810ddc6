/*
 * Checks and converts the members of one JSON object. For a required read, member looks the key up
 * and treats null as absent, required turns absence into an error, and ofKind or integerOf checks
 * the kind before the value is converted. The optional reads leave out required and give no value
 * instead, yet still throw on a wrong kind. Nested objects come back as JSONFields, so the same
 * rules hold inside them; an error names the member's own key, not the path to it.
 */
#include "Foundation/JSONFields.h"

#include "Foundation/DecodingError.h"
#include "Foundation/QuotedText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <cmath>

namespace pm {

namespace {

// What wrongKind says a member should be. These are only marked for translation here; wrongKind
// translates them under the same context.
constexpr char kText[] = QT_TRANSLATE_NOOP("JSONFields", "text");
constexpr char kNumber[] = QT_TRANSLATE_NOOP("JSONFields", "a number");
constexpr char kObject[] = QT_TRANSLATE_NOOP("JSONFields", "an object");

// Doubles hold every integer up to 2^53 exactly; beyond it a "whole" number may not be one.
constexpr double kLargestExactInteger = 9007199254740992.0;

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The limit also keeps the cast below defined: 1e300 has no fraction but doesn't fit a qint64.
    if (number != std::trunc(number) || std::fabs(number) > kLargestExactInteger)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

JSONFields JSONFields::parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Must come before the object check: broken JSON gives a null document, which would be
    // reported as a wrong top level.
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
    // An absent key reads as undefined, so {} and {"a": null} give the same result.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QJsonValue JSONFields::required(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    if (!value)
        throw DecodingError(QCoreApplication::translate("JSONFields", "%1 is missing").arg(QuotedText::straight(key)));
    return *value;
}

// Both texts go in with one arg call, so a key that itself contains "%2" isn't filled in a second
// time.
void JSONFields::wrongKind(const QString& key, const char* kind)
{
    //: %1 = a member's name in quotes, %2 = what it should be ("a number")
    throw DecodingError(QCoreApplication::translate("JSONFields", "%1 isn't %2")
                            .arg(QuotedText::straight(key), QCoreApplication::translate("JSONFields", kind)));
}

QJsonValue JSONFields::ofKind(const QString& key, const QJsonValue& value, bool (QJsonValue::*isKind)() const,
                              const char* kind)
{
    if (!(value.*isKind)())
        wrongKind(key, kind);
    return value;
}

// A fraction or too large a number is reported in the same words as a value that is no number at
// all.
qint64 JSONFields::integerOf(const QString& key, const QJsonValue& value)
{
    const std::optional<qint64> whole = wholeNumber(value);
    if (!whole)
        wrongKind(key, QT_TRANSLATE_NOOP("JSONFields", "a whole number"));
    return *whole;
}

QString JSONFields::string(const QString& key) const
{
    return ofKind(key, required(key), &QJsonValue::isString, kText).toString();
}

double JSONFields::number(const QString& key) const
{
    return ofKind(key, required(key), &QJsonValue::isDouble, kNumber).toDouble();
}

qint64 JSONFields::integer(const QString& key) const
{
    return integerOf(key, required(key));
}

bool JSONFields::boolean(const QString& key) const
{
    return ofKind(key, required(key), &QJsonValue::isBool, QT_TRANSLATE_NOOP("JSONFields", "true or false")).toBool();
}

JSONFields JSONFields::fields(const QString& key) const
{
    return JSONFields(ofKind(key, required(key), &QJsonValue::isObject, kObject).toObject());
}

// Each optional member is looked up once: chunks of a streamed answer are read thousands a second.
std::optional<QString> JSONFields::optionalString(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    return value ? std::optional(ofKind(key, *value, &QJsonValue::isString, kText).toString()) : std::nullopt;
}

std::optional<double> JSONFields::optionalNumber(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    return value ? std::optional(ofKind(key, *value, &QJsonValue::isDouble, kNumber).toDouble()) : std::nullopt;
}

std::optional<qint64> JSONFields::optionalInteger(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    return value ? std::optional(integerOf(key, *value)) : std::nullopt;
}

// Only the list itself is checked; its elements come back as raw values whose kinds the caller has
// to check.
std::optional<QJsonArray> JSONFields::optionalArray(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    return value ? std::optional(ofKind(key, *value, &QJsonValue::isArray, QT_TRANSLATE_NOOP("JSONFields", "a list")).toArray())
                 : std::nullopt;
}

// An empty object counts as present: {"a": {}} gives fields without members, not none.
std::optional<JSONFields> JSONFields::optionalFields(const QString& key) const
{
    const std::optional<QJsonValue> value = member(key);
    return value ? std::optional(JSONFields(ofKind(key, *value, &QJsonValue::isObject, kObject).toObject())) : std::nullopt;
}

} // namespace pm
