/*
 * Reads the speech table from bytes and writes it back, leaving the fields of an entry to
 * SpeechModel. decode throws only for faults of the outer structure and passes over smaller ones.
 * Writing goes from toJSON through JSONWriter, and what decode demands, toJSON supplies.
 */
#include "Models/SpeechModelTable.h"

#include "Foundation/JSONWriter.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace pm {

namespace {
const QString kUpdated = QStringLiteral("updated");
const QString kModels = QStringLiteral("models");
} // namespace

SpeechModelTable SpeechModelTable::decode(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Tested before the shape, because a failed parse also yields a document that isn't an object,
    // and the parser's own message would be lost.
    if (error.error != QJsonParseError::NoError)
        throw ReadError(error.errorString());
    if (!document.isObject())
        throw ReadError(QCoreApplication::translate("SpeechModelTable", "the top level isn't an object"));
    const QJsonObject top = document.object();
    const QJsonValue models = top.value(kModels);
    if (!models.isObject())
        throw ReadError(QCoreApplication::translate("SpeechModelTable", "\"models\" is missing or isn't an object"));

    SpeechModelTable table;
    if (const QJsonValue updated = top.value(kUpdated); updated.isString())
        table.updated = updated.toString();
    const QJsonObject entries = models.toObject();
    table.models.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // An entry such as "x": 5 is skipped and the loop goes on with the next.
        if (std::optional<SpeechModel> model = SpeechModel::fromJSON(it.value()))
            table.models.insert(it.key(), std::move(*model));
    }
    return table;
}

QJsonObject SpeechModelTable::toJSON() const
{
    QJsonObject entries;
    for (auto it = models.begin(); it != models.end(); ++it)
        entries.insert(it.key(), it.value().toJSON());
    // Written even when there are no entries, since decode throws without it.
    QJsonObject top{{kModels, entries}};
    if (updated)
        top.insert(kUpdated, *updated);
    return top;
}

QByteArray SpeechModelTable::encoded() const
{
    return JSONWriter::write(toJSON());
}

SpeechModelTable SpeechModelTable::withoutPrices() const
{
    // Prices are cleared in a copy; this table keeps its own.
    SpeechModelTable table = *this;
    for (SpeechModel& model : table.models) {
        model.pricePerHour.reset();
        model.priceBasis.reset();
    }
    return table;
}

std::optional<SpeechModel> SpeechModelTable::entry(const QString& model) const
{
    // The lookup is case-sensitive, and the result is a copy that stays valid when the table
    // changes.
    const auto it = models.constFind(model);
    return it == models.constEnd() ? std::nullopt : std::optional<SpeechModel>(*it);
}

} // namespace pm
