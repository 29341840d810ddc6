/*
 * Decodes JSON objects member by member, turning a member of the wrong kind into a DecodingError
 * that names it, or into none in a lenient record. The typed readers hand a converter to ofKind,
 * which looks the member up through present, converts it and judges the result; the required forms
 * run the same reader first and then reject none. Faults about a member are worded in throwFault,
 * under the name pathOf builds. Wording and leniency pass from a record to those read from it, and
 * in the paths wording the path grows with each step down.
 */
#include "Foundation/JSONRecord.h"

#include "Foundation/JSONNumbers.h"
#include "Foundation/JSONStringList.h"
#include "Foundation/QuotedText.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace pm {

namespace {

//: Why JSON couldn't be read: %1 = the key ("data.usage"), %2 = what it should be ("a number")
constexpr char kIsNot[] = QT_TRANSLATE_NOOP("JSONRecord", "%1 isn't %2");
//: Why JSON couldn't be read: %1 = the key ("data.usage")
constexpr char kIsMissing[] = QT_TRANSLATE_NOOP("JSONRecord", "%1 is missing");
//: Why JSON couldn't be read: %1 = the key of a list ("steps")
constexpr char kHoldsOthers[] = QT_TRANSLATE_NOOP("JSONRecord", "%1 holds something other than objects");

// The kinds that fill %2 of kIsNot. They are only marked for translation here; throwFault
// translates them when a fault is thrown.
constexpr char kText[] = QT_TRANSLATE_NOOP("JSONRecord", "text");
constexpr char kNumber[] = QT_TRANSLATE_NOOP("JSONRecord", "a number");
constexpr char kWholeNumber[] = QT_TRANSLATE_NOOP("JSONRecord", "a whole number");
constexpr char kBoolean[] = QT_TRANSLATE_NOOP("JSONRecord", "true or false");
constexpr char kTexts[] = QT_TRANSLATE_NOOP("JSONRecord", "a list of texts");
constexpr char kList[] = QT_TRANSLATE_NOOP("JSONRecord", "a list");
constexpr char kObject[] = QT_TRANSLATE_NOOP("JSONRecord", "an object");

// The value is worked out before the test, so callers may pass only conversions that are harmless
// on another kind: toString() of a number gives a null string, which is then dropped.
template <typename T>
std::optional<T> when(bool ofKind, T value)
{
    return ofKind ? std::optional<T>(std::move(value)) : std::nullopt;
}

} // namespace

JSONRecord::JSONRecord(QJsonObject object, Wording wording)
    : JSONRecord(std::move(object), wording, false, {})
{
}

// The one constructor that sets leniency and path; the public one passes strict and an empty path.
JSONRecord::JSONRecord(QJsonObject object, Wording wording, bool lenient, QString path)
    : m_object(std::move(object))
    , m_wording(wording)
    , m_lenient(lenient)
    , m_path(std::move(path))
{
}

JSONRecord JSONRecord::parse(const QByteArray& bytes, Wording wording)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (wording == Wording::paths) {
            //: Why JSON couldn't be read: %1 = the parser's words, %2 = the byte offset
            throw DecodingError(QCoreApplication::translate("JSONRecord", "it isn't JSON: %1 at byte %2")
                                    .arg(error.errorString())
                                    .arg(error.offset));
        }
        //: Why JSON couldn't be read: %1 = the parser's words
        throw DecodingError(QCoreApplication::translate("JSONRecord", "it isn't JSON: %1").arg(error.errorString()));
    }
    // Valid JSON such as [1] gets past the parser and is refused here.
    if (!document.isObject()) {
        if (wording == Wording::keys)
            throw DecodingError(QCoreApplication::translate("JSONRecord", "the top level isn't an object"));
        throw DecodingError(QCoreApplication::translate("JSONRecord", "it isn't a JSON object"));
    }
    return JSONRecord(document.object(), wording);
}

std::optional<JSONRecord> JSONRecord::parseLeniently(const QByteArray& bytes)
{
    // A failed parse leaves a null document, which isn't an object either, so broken text and [1]
    // both give none.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    return when(document.isObject(), JSONRecord(document.object(), Wording::paths, true, {}));
}

JSONRecord JSONRecord::element(const QJsonValue& value, const QString& path)
{
    // The empty record lends its strict reading and paths wording; the path given becomes the
    // prefix of later faults.
    return JSONRecord().nested(value, path);
}

JSONRecord JSONRecord::nested(const QJsonValue& value, const QString& path) const
{
    if (!value.isObject()) {
        //: Why JSON couldn't be read: %1 = where in the document ("data[2]")
        throw DecodingError(QCoreApplication::translate("JSONRecord", "%1 isn't an object").arg(QuotedText::curly(path)));
    }
    return JSONRecord(value.toObject(), m_wording, m_lenient, path);
}

QString JSONRecord::pathOf(const QString& key) const
{
    // With the path "data[2]" and the key "id" this gives "data[2].id".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

std::optional<QJsonValue> JSONRecord::present(const QString& key) const
{
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

void JSONRecord::throwFault(const char* sentence, const QString& key, const char* kind) const
{
    const QString name = pathOf(key);
    const QString named = m_wording == Wording::keys ? QuotedText::straight(name) : QuotedText::curly(name);
    const QString text = QCoreApplication::translate("JSONRecord", sentence);
    // Both texts go in with one arg call, so a "%2" inside a key stays as it is; chained calls
    // would replace it with the kind.
    throw DecodingError(kind ? text.arg(named, QCoreApplication::translate("JSONRecord", kind)) : text.arg(named));
}

// For eachRecord in the header, which can't see the sentence in this file's unnamed namespace.
void JSONRecord::throwNotAllObjects(const QString& key) const
{
    throwFault(kHoldsOthers, key);
}

QString JSONRecord::elementPath(const QString& key, qsizetype index) const
{
    return m_wording == Wording::paths ? pathOf(key) + QStringLiteral("[%1]").arg(index) : QString();
}

template <typename Convert>
auto JSONRecord::ofKind(const QString& key, const char* kind, Convert convert) const -> decltype(convert(QJsonValue()))
{
    // Each member is looked up once: chunks of a streamed answer are read thousands a second.
    const std::optional<QJsonValue> value = present(key);
    if (!value)
        return std::nullopt;
    auto converted = convert(*value);
    // A strict record stops here; a lenient one goes on and returns the empty result, the same as
    // for a missing member.
    if (!converted && !m_lenient)
        throwFault(kIsNot, key, kind);
    return converted;
}

template <typename T>
T JSONRecord::required(const QString& key, std::optional<T> value) const
{
    // Tests whether there is a value, not what it is: false, 0 and "" pass. In a lenient record a
    // member of another kind also arrives as none and is reported as missing.
    if (!value)
        throwFault(kIsMissing, key);
    return *std::move(value);
}

std::optional<QString> JSONRecord::string(const QString& key) const
{
    return ofKind(key, kText, [](const QJsonValue& value) { return when(value.isString(), value.toString()); });
}

std::optional<double> JSONRecord::number(const QString& key) const
{
    return ofKind(key, kNumber, [](const QJsonValue& value) { return when(value.isDouble(), value.toDouble()); });
}

std::optional<qint64> JSONRecord::integer(const QString& key) const
{
    // 3.0 reads as 3, while 3.5 is a fault.
    return ofKind(key, kWholeNumber, &JSONNumbers::integer);
}

std::optional<bool> JSONRecord::boolean(const QString& key) const
{
    return ofKind(key, kBoolean, [](const QJsonValue& value) { return when(value.isBool(), value.toBool()); });
}

std::optional<QStringList> JSONRecord::stringList(const QString& key) const
{
    // One element of another kind spoils the whole list: ["a", 1] is a fault, not a list of one.
    return ofKind(key, kTexts, &JSONStringList::from);
}

std::optional<QJsonArray> JSONRecord::array(const QString& key) const
{
    return ofKind(key, kList, [](const QJsonValue& value) { return when(value.isArray(), value.toArray()); });
}

std::optional<JSONRecord> JSONRecord::record(const QString& key) const
{
    // The path is kept empty outside the paths wording, so number("usage") on the record under
    // "data" names “data.usage” there and "usage" in the keys wording.
    return ofKind(key, kObject, [&](const QJsonValue& value) {
        return when(value.isObject(), JSONRecord(value.toObject(), m_wording, m_lenient,
                                                 m_wording == Wording::paths ? pathOf(key) : QString()));
    });
}

// string() has already thrown for a value of another kind, so in a strict record {"id": 5} is
// reported as not text and {} as missing. The other required readers work the same way.
QString JSONRecord::requiredString(const QString& key) const
{
    return required(key, string(key));
}

double JSONRecord::requiredNumber(const QString& key) const
{
    return required(key, number(key));
}

qint64 JSONRecord::requiredInteger(const QString& key) const
{
    return required(key, integer(key));
}

bool JSONRecord::requiredBoolean(const QString& key) const
{
    return required(key, boolean(key));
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
