/*
 * Translates preferences between their C++ types and the forms the user defaults can hold. Simple
 * types go straight to the matching accessor; prompts and lists pass through JSON, read by
 * document and listOf and written by encodedList or JSONWriter. Each read has a write that
 * produces the form it expects, so the two must change together. Reads report a missing or
 * unfitting value as none and leave the choice of a default to the caller.
 */
#include "App/SettingsStorage.h"

#include "Foundation/JSONWriter.h"
#include "Foundation/UUIDText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace pm::SettingsStorage {

namespace {

// Slashes are written escaped, "a/b" as "a\/b"; a JSON parser reads both as the same string.
const JSONWriter::Options kPlainEncoder{.escapeSlashes = true};

// Gives none for a missing key and for data that isn't valid JSON alike. Callers still have to
// check whether they got an array or an object.
std::optional<QJsonDocument> document(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QByteArray> data = defaults.data(key);
    if (!data)
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument parsed = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return parsed;
}

// What an element of a stored list that doesn't decode does.
enum class Unreadable { skipped, failsTheList };

// A JSON array whose elements are decoded one by one.
template <typename T>
std::optional<QList<T>> listOf(const UserDefaults& defaults, const QString& key, Unreadable unreadable)
{
    const std::optional<QJsonDocument> parsed = document(defaults, key);
    // None means no usable list; a stored empty array passes and gives an empty list.
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    QList<T> result;
    for (const QJsonValue& element : parsed->array()) {
        // With a stored [A, broken, C], `skipped` gives [A, C] and `failsTheList` gives none. If
        // every element is broken, `skipped` gives an empty list, not none.
        const std::optional<T> value = T::fromJSON(element);
        if (value)
            result.append(*value);
        else if (unreadable == Unreadable::failsTheList)
            return std::nullopt;
    }
    return result;
}

template <typename T>
QByteArray encodedList(const QList<T>& values)
{
    // An empty list becomes an empty array, which listOf reads back as an empty list and not as a
    // missing value.
    QJsonArray array;
    for (const T& value : values)
        array.append(value.toJSON());
    return JSONWriter::write(array, kPlainEncoder);
}

} // namespace

// C++ can't overload on the return type alone, so the unused last argument is what selects among
// these functions.
std::optional<bool> read(const UserDefaults& defaults, const QString& key, std::type_identity<bool>)
{
    return defaults.boolValue(key);
}

std::optional<qint64> read(const UserDefaults& defaults, const QString& key, std::type_identity<qint64>)
{
    return defaults.integer(key);
}

std::optional<QString> read(const UserDefaults& defaults, const QString& key, std::type_identity<QString>)
{
    return defaults.string(key);
}

std::optional<QUuid> read(const UserDefaults& defaults, const QString& key, std::type_identity<QUuid>)
{
    const std::optional<QString> text = defaults.string(key);
    // Text that doesn't parse as a UUID counts as no value.
    return text ? UUIDText::parse(*text) : std::nullopt;
}

std::optional<QSet<QString>> read(const UserDefaults& defaults, const QString& key, std::type_identity<QSet<QString>>)
{
    const std::optional<QJsonArray> array = defaults.array(key);
    if (!array)
        return std::nullopt;
    QSet<QString> result;
    for (const QJsonValue& element : *array) {
        // One element that isn't a string rejects the whole set, unlike the model list, which
        // skips what it can't read. Repeated strings merge: ["a", "b", "a"] gives two members.
        if (!element.isString())
            return std::nullopt;
        result.insert(element.toString());
    }
    return result;
}

std::optional<ModelChoice> read(const UserDefaults& defaults, const QString& key, std::type_identity<ModelChoice>)
{
    // The bytes go to ModelChoice undecoded, the counterpart of encoded() in the write below, so
    // the stored form of a single choice is its own affair.
    const std::optional<QByteArray> data = defaults.data(key);
    return data ? ModelChoice::decode(*data) : std::nullopt;
}

std::optional<QList<ModelChoice>> read(const UserDefaults& defaults, const QString& key,
                                       std::type_identity<QList<ModelChoice>>)
{
    return listOf<ModelChoice>(defaults, key, Unreadable::skipped);
}

std::optional<QList<AnalysisPrompt>> read(const UserDefaults& defaults, const QString& key,
                                          std::type_identity<QList<AnalysisPrompt>>)
{
    // A broken prompt fails the list, so the caller never takes a shortened list for the complete
    // one.
    return listOf<AnalysisPrompt>(defaults, key, Unreadable::failsTheList);
}

std::optional<AnalysisPrompt> read(const UserDefaults& defaults, const QString& key,
                                   std::type_identity<AnalysisPrompt>)
{
    const std::optional<QJsonDocument> parsed = document(defaults, key);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return AnalysisPrompt::fromJSON(parsed->object());
}

// Pass the value in its exact type: a string literal would select this overload, as a pointer
// converts to bool in preference to QString.
void write(UserDefaults& defaults, const QString& key, bool value)
{
    defaults.setBool(key, value);
}

void write(UserDefaults& defaults, const QString& key, qint64 value)
{
    defaults.setInteger(key, value);
}

void write(UserDefaults& defaults, const QString& key, const QString& value)
{
    defaults.setString(key, value);
}

void write(UserDefaults& defaults, const QString& key, const QUuid& value)
{
    defaults.setString(key, UUIDText::text(value));
}

void write(UserDefaults& defaults, const QString& key, const QSet<QString>& value)
{
    // A QSet has no dependable order, so sorting makes equal sets store equal arrays. The
    // comparison is by character code: "Zoom" comes before "apple".
    QStringList sorted(value.begin(), value.end());
    std::sort(sorted.begin(), sorted.end());
    defaults.setArray(key, QJsonArray::fromStringList(sorted));
}

void write(UserDefaults& defaults, const QString& key, const ModelChoice& value)
{
    defaults.setData(key, value.encoded());
}

void write(UserDefaults& defaults, const QString& key, const QList<ModelChoice>& value)
{
    defaults.setData(key, encodedList(value));
}

void write(UserDefaults& defaults, const QString& key, const QList<AnalysisPrompt>& value)
{
    defaults.setData(key, encodedList(value));
}

void write(UserDefaults& defaults, const QString& key, const AnalysisPrompt& value)
{
    defaults.setData(key, JSONWriter::write(value.toJSON(), kPlainEncoder));
}

} // namespace pm::SettingsStorage
