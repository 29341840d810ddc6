#include "App/SettingsStorage.h"

#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace pm::SettingsStorage {

namespace {

constexpr qsizetype kUUIDLength = 36;
const JSONWriter::Options kPlainEncoder{.escapeSlashes = true};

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

} // namespace

std::optional<ModelChoice> choice(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QByteArray> data = defaults.data(key);
    return data ? ModelChoice::decode(*data) : std::nullopt;
}

QList<ModelChoice> choices(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QJsonDocument> parsed = document(defaults, key);
    QList<ModelChoice> result;
    if (!parsed || !parsed->isArray())
        return result;
    for (const QJsonValue& element : parsed->array()) {
        if (const std::optional<ModelChoice> choice = ModelChoice::fromJSON(element))
            result.append(*choice);
    }
    return result;
}

std::optional<QList<AnalysisPrompt>> prompts(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QJsonDocument> parsed = document(defaults, key);
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    QList<AnalysisPrompt> result;
    for (const QJsonValue& element : parsed->array()) {
        const std::optional<AnalysisPrompt> prompt = AnalysisPrompt::fromJSON(element);
        if (!prompt)
            return std::nullopt;
        result.append(*prompt);
    }
    return result;
}

std::optional<AnalysisPrompt> prompt(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QJsonDocument> parsed = document(defaults, key);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return AnalysisPrompt::fromJSON(parsed->object());
}

QSet<QString> stringSet(const UserDefaults& defaults, const QString& key)
{
    QSet<QString> result;
    for (const QJsonValue& element : defaults.array(key).value_or(QJsonArray())) {
        if (!element.isString())
            return {};
        result.insert(element.toString());
    }
    return result;
}

std::optional<QUuid> uuid(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QString> text = defaults.string(key);
    if (!text || text->size() != kUUIDLength)
        return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull() && *text != QUuid().toString(QUuid::WithoutBraces))
        return std::nullopt;
    return id;
}

QByteArray encoded(const QList<ModelChoice>& choices)
{
    QJsonArray array;
    for (const ModelChoice& choice : choices)
        array.append(choice.toJSON());
    return JSONWriter::write(array, kPlainEncoder);
}

QByteArray encoded(const QList<AnalysisPrompt>& prompts)
{
    QJsonArray array;
    for (const AnalysisPrompt& prompt : prompts)
        array.append(prompt.toJSON());
    return JSONWriter::write(array, kPlainEncoder);
}

void save(const ModelChoice& choice, const QString& key, UserDefaults& defaults)
{
    defaults.setData(key, choice.encoded());
}

void save(const QList<ModelChoice>& choices, const QString& key, UserDefaults& defaults)
{
    defaults.setData(key, encoded(choices));
}

void save(const QList<AnalysisPrompt>& prompts, const QString& key, UserDefaults& defaults)
{
    defaults.setData(key, encoded(prompts));
}

void save(const AnalysisPrompt& prompt, const QString& key, UserDefaults& defaults)
{
    defaults.setData(key, JSONWriter::write(prompt.toJSON(), kPlainEncoder));
}

void save(const QSet<QString>& strings, const QString& key, UserDefaults& defaults)
{
    QStringList sorted(strings.begin(), strings.end());
    std::sort(sorted.begin(), sorted.end());
    defaults.setArray(key, QJsonArray::fromStringList(sorted));
}

void save(const std::optional<QUuid>& id, const QString& key, UserDefaults& defaults)
{
    if (id)
        defaults.setString(key, id->toString(QUuid::WithoutBraces).toUpper());
    else
        defaults.remove(key);
}

void save(const std::optional<QString>& text, const QString& key, UserDefaults& defaults)
{
    if (text)
        defaults.setString(key, *text);
    else
        defaults.remove(key);
}

} // namespace pm::SettingsStorage
