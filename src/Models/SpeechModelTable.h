#pragma once
// The speech table "speech-models.json": the day it was revised and one SpeechModel per
// transcription model id. Only a file without a "models" object fails to read; smaller
// faults drop the entry or the field. A plain value; any thread.

#include "Foundation/AppError.h"
#include "Models/SpeechModel.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace pm {

struct SpeechModelTable {
    // The file isn't JSON, or has no "models" object.
    class ReadError : public AppError {
    public:
        explicit ReadError(QString description) : m_description(std::move(description)) {}
        QString localizedDescription() const override { return m_description; }

    private:
        QString m_description;
    };

    std::optional<QString> updated;  // yyyy-MM-dd, compared as text
    QHash<QString, SpeechModel> models;

    static SpeechModelTable empty() { return {}; }

    // Throws ReadError.
    static SpeechModelTable decode(const QByteArray& data);
    // "models" always present, absent values left out, keys sorted.
    QJsonObject toJSON() const;
    QByteArray encoded() const;

    // The same table with no hourly price or price basis in any entry.
    SpeechModelTable withoutPrices() const;

    // The entry of the exact model id.
    std::optional<SpeechModel> entry(const QString& model) const;

    bool operator==(const SpeechModelTable&) const = default;
};

} // namespace pm
