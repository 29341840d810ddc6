/*
 * Turns the bytes of Anthropic's model list into ModelInfo values. decode() has
 * ModelListDocument::models pass the elements of "data" to modelOf, which asks reasoningOf for the
 * efforts. Within an element only the id is required; other fields get a fallback or are left to
 * their readers. A document that can't be read throws.
 */
#include "Models/AnthropicModels.h"

#include "Foundation/JSONNumbers.h"
#include "Models/AnthropicError.h"
#include "Models/ModelListDocument.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm::AnthropicModels {

namespace {

// A missing capability becomes an empty object and so reads as unsupported; only the JSON value
// true counts.
bool supported(const QJsonValue& capability)
{
    return capability.toObject().value(QStringLiteral("supported")) == QJsonValue(true);
}

// "capabilities" → "effort": the efforts marked supported, never off; none without any.
std::optional<ModelInfo::Reasoning> reasoningOf(const QJsonObject& model)
{
    const QJsonObject effort
        = model.value(QStringLiteral("capabilities")).toObject().value(QStringLiteral("effort")).toObject();
    // The same object holds the overall "supported" flag and one entry per effort, under the
    // effort's raw value. Both the flag and the entry must be true for an effort to be listed.
    if (!supported(effort))
        return std::nullopt;
    ModelInfo::Reasoning reasoning;
    for (const Effort level : allCases<Effort>()) {
        if (level != Effort::off && supported(effort.value(rawValue(level))))
            reasoning.efforts.append(level);
    }
    // Effort marked supported without a known level counts as no reasoning, so a Reasoning
    // returned from here has at least one effort.
    if (reasoning.efforts.isEmpty())
        return std::nullopt;
    return reasoning;
}

// note: what the picker shows in place of a price.
std::optional<ModelInfo> modelOf(const QJsonValue& element, const QString& note)
{
    // toObject() gives an empty object for an element of another type, so reading the id before
    // the type check does no harm.
    const QJsonObject model = element.toObject();
    const QJsonValue id = model.value(QStringLiteral("id"));
    if (!element.isObject() || !id.isString() || id.toString().isEmpty())
        return std::nullopt;
    ModelInfo info;
    info.route = Route::anthropic;
    info.id = id.toString();
    const QJsonValue name = model.value(QStringLiteral("display_name"));
    // A missing or empty display_name falls back to a name made from the id.
    info.name
        = name.isString() && !name.toString().isEmpty() ? name.toString() : displayName(Route::anthropic, info.id);
    info.provider = QStringLiteral("Anthropic");
    info.contextLength = JSONNumbers::positiveInteger(model.value(QStringLiteral("max_input_tokens")));
    info.maxOutputTokens = JSONNumbers::positiveInteger(model.value(QStringLiteral("max_tokens")));
    info.price.note = note;
    info.price.currency = QStringLiteral("USD");
    info.reasoning = reasoningOf(model);
    return info;
}

} // namespace

QList<ModelInfo> decode(const QByteArray& data)
{
    //: In the model picker, in place of a price
    const QString note = QCoreApplication::translate("AnthropicModels", "Billed by Anthropic");
    std::optional<QList<ModelInfo>> models = ModelListDocument::models(
        data, QStringLiteral("data"), [&](const QJsonValue& element) { return modelOf(element, note); });
    if (!models)
        throw AnthropicError::invalidResponse(QLatin1String(ModelListDocument::kUnreadable));
    return *std::move(models);
}

} // namespace pm::AnthropicModels
