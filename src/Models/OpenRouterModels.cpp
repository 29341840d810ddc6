/*
 * Reads a model list in two stages: entriesIn turns the JSON into plain entries, then decode
 * filters them by capability and builds the catalog's values. Between the two, decode gathers
 * maker names from entries titled "Maker: Model", so that entries without a maker in their name
 * can borrow it through the first part of their id. Text models take prices, reasoning and longest
 * answer from the list, while transcription models take their abilities and hourly price from the
 * speech table. An unreadable list becomes an OpenRouterError; a single unreadable element is
 * skipped.
 */
#include "Models/OpenRouterModels.h"

#include "Foundation/JSONRecord.h"
#include "Foundation/NumberParsing.h"
#include "Models/ModelListDocument.h"
#include "Models/OpenRouterError.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace pm::OpenRouterModels {

namespace {

constexpr double kMillion = 1e6;
constexpr double kMillionMillion = 1e12;

// Efforts stay as the list's own strings here; reasoningOf drops those that match no Effort.
struct Reasoning {
    QStringList supportedEfforts;
    std::optional<QString> defaultEffort;
    bool mandatory = false;
};

// One element as it was read, before any filtering; only the id is required.
struct Entry {
    QString id;
    std::optional<QString> name;
    std::optional<qint64> contextLength;
    QStringList outputModalities;
    std::optional<QJsonObject> pricing;
    std::optional<Reasoning> reasoning;
    std::optional<qint64> maxCompletionTokens;
};

// A price as a JSON number or as text holding one; anything else has no value.
std::optional<double> priceIn(const QJsonObject& pricing, const QString& key)
{
    const QJsonValue value = pricing.value(key);
    if (value.isDouble())
        return value.toDouble();
    return value.isString() ? NumberParsing::parseDouble(value.toString()) : std::nullopt;
}

// Throws DecodingError when a present key holds a value of the wrong kind.
Entry entryOf(const JSONRecord& record)
{
    Entry entry;
    entry.id = record.requiredString(QStringLiteral("id"));
    entry.name = record.string(QStringLiteral("name"));
    entry.contextLength = record.integer(QStringLiteral("context_length"));
    // Without modalities the entry matches no capability, and decode drops it.
    if (const std::optional<JSONRecord> architecture = record.record(QStringLiteral("architecture")))
        entry.outputModalities = architecture->stringList(QStringLiteral("output_modalities")).value_or(QStringList());
    if (const std::optional<JSONRecord> pricing = record.record(QStringLiteral("pricing")))
        entry.pricing = pricing->object();
    if (const std::optional<JSONRecord> reasoning = record.record(QStringLiteral("reasoning"))) {
        entry.reasoning = Reasoning{
            reasoning->stringList(QStringLiteral("supported_efforts")).value_or(QStringList()),
            reasoning->string(QStringLiteral("default_effort")),
            reasoning->boolean(QStringLiteral("mandatory")).value_or(false),
        };
    }
    if (const std::optional<JSONRecord> topProvider = record.record(QStringLiteral("top_provider")))
        entry.maxCompletionTokens = topProvider->integer(QStringLiteral("max_completion_tokens"));
    return entry;
}

QString slugOf(const QString& id)
{
    // The maker's part of an id: "acme/one" gives "acme". An id without a slash is returned whole,
    // an empty one as empty.
    const QStringList pieces = id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

// Zero and negative counts are treated as not given.
std::optional<qint64> atLeastOne(const std::optional<qint64>& value)
{
    return value && *value >= 1 ? value : std::nullopt;
}

// Per token to per million tokens, rounded to 6 decimal places.
double perMillion(double perToken)
{
    // Scaling by both millions before rounding keeps six decimals: 0.00000125 per token becomes
    // 1250000, then 1.25 per million.
    return std::round(perToken * kMillionMillion) / kMillion;
}

void applyPrices(const Entry& entry, ModelInfo::Price& price)
{
    if (!entry.pricing)
        return;
    const std::optional<double> prompt = priceIn(*entry.pricing, QStringLiteral("prompt"));
    const std::optional<double> completion = priceIn(*entry.pricing, QStringLiteral("completion"));
    if (!prompt)
        return;
    // Zero is a real price, but a negative or missing completion price, or a negative prompt
    // price, leads to the note instead: a prompt of -1 gives "Price varies".
    if (completion && *prompt >= 0 && *completion >= 0) {
        price.perMillionInput = perMillion(*prompt);
        price.perMillionOutput = perMillion(*completion);
        return;
    }
    //: In the model picker, in place of a price: a router's
    price.note = QCoreApplication::translate("OpenRouterModels", "Price varies");
}

ModelInfo::Reasoning reasoningOf(const Reasoning& entry)
{
    ModelInfo::Reasoning reasoning;
    // Going through the enum rather than the list gives a fixed order and drops duplicates and
    // unknown names.
    for (const Effort effort : allCases<Effort>()) {
        if (entry.supportedEfforts.contains(rawValue(effort)))
            reasoning.efforts.append(effort);
    }
    reasoning.defaultEffort = entry.defaultEffort ? fromRaw<Effort>(*entry.defaultEffort) : std::nullopt;
    reasoning.mandatory = entry.mandatory;
    return reasoning;
}

// The elements that read, in order.
QList<Entry> entriesIn(const QByteArray& data, const QString& provider, QString& currency)
{
    const QString key = QStringLiteral("data");
    try {
        const JSONRecord answer = JSONRecord::parse(data);
        const QJsonArray elements = answer.requiredArray(key);
        // Prices are taken as US dollars when the list names no currency.
        currency = answer.string(QStringLiteral("currency")).value_or(QStringLiteral("USD"));
        return answer.eachReadable(elements, key, entryOf);
    } catch (const DecodingError& error) {
        throw OpenRouterError::invalidResponse(provider,
                                               QLatin1String(ModelListDocument::kUnreadable) + QStringLiteral(" (")
                                                   + error.localizedDescription() + QLatin1Char(')'));
    }
}

} // namespace

Split split(const QString& name)
{
    const QString separator = QStringLiteral(": ");
    const qsizetype found = name.indexOf(separator);
    // Both sides must hold text: "Acme: " and ": One" stay whole. Only the first separator counts,
    // so "A: B: C" gives "A" and "B: C".
    if (found <= 0 || found + separator.size() >= name.size())
        return {std::nullopt, name};
    return {name.left(found), name.mid(found + separator.size())};
}

QList<ModelInfo> decode(const QByteArray& data, OpenRouterAPI::ModelList list, const QString& provider,
                        const SpeechModelTable& speech, const QSet<QString>& zeroRetention, Route route)
{
    QString currency;
    QList<Entry> entries = entriesIn(data, provider, currency);
    const QString modality
        = list == OpenRouterAPI::ModelList::text ? QStringLiteral("text") : QStringLiteral("transcription");
    // A model without an id can't be asked for.
    entries.removeIf(
        [&](const Entry& entry) { return entry.id.isEmpty() || !entry.outputModalities.contains(modality); });

    // Collected in a pass of its own because a later entry may name the maker for an earlier one;
    // the first name found for a slug is kept.
    QHash<QString, QString> makers;
    for (const Entry& entry : entries) {
        const std::optional<QString> maker = entry.name ? split(*entry.name).provider : std::nullopt;
        if (maker && !makers.contains(slugOf(entry.id)))
            makers.insert(slugOf(entry.id), *maker);
    }

    QList<ModelInfo> models;
    models.reserve(entries.size());
    for (const Entry& entry : entries) {
        ModelInfo info;
        info.route = route;
        info.id = entry.id;
        const Split names = split(entry.name.value_or(entry.id));
        info.name = names.name;
        // With "Acme: One" under "acme/one" in the list, "acme/two" named "Two" gets the maker
        // "Acme"; if no entry names one, "acme" itself is used.
        info.provider = names.provider ? *names.provider : makers.value(slugOf(entry.id), slugOf(entry.id));
        info.contextLength = atLeastOne(entry.contextLength);
        info.zeroRetention = zeroRetention.contains(entry.id);
        info.price.currency = currency;
        if (list == OpenRouterAPI::ModelList::text) {
            applyPrices(entry, info.price);
            if (entry.reasoning)
                info.reasoning = reasoningOf(*entry.reasoning);
            info.maxOutputTokens = atLeastOne(entry.maxCompletionTokens);
        } else {
            info.speech = speech.entry(entry.id);
            // A model the speech table doesn't know has no hourly price.
            info.price.perHourOfAudio = info.speech ? info.speech->pricePerHour : std::nullopt;
        }
        models.append(std::move(info));
    }
    return models;
}

} // namespace pm::OpenRouterModels
