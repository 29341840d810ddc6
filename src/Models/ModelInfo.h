#pragma once
// One model as the catalog lists it: route, id, names, context, price, reasoning, speech
// facts, longest answer and zero retention; with the texts the picker shows of it, and
// the one way the program writes money and token counts. A plain value; any thread.

#include "Models/Effort.h"
#include "Models/Route.h"
#include "Models/SpeechModel.h"

#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct ModelInfo {
    struct Price {
        std::optional<double> perHourOfAudio;
        std::optional<double> perMillionInput;
        std::optional<double> perMillionOutput;
        std::optional<QString> note;  // shown in place of a price
        QString currency = QStringLiteral("USD");  // ISO 4217, for every amount

        // The price in one short text; localized.
        QString summary() const;
        // An amount in the en_US currency style whatever the user's locale: "$0.027",
        // "$2", "€4.20".
        static QString money(double amount, const QString& currency);
        // The same style with exactly this many decimals.
        static QString money(double amount, const QString& currency, int decimals);

        bool operator==(const Price&) const = default;
    };

    struct Reasoning {
        QList<Effort> efforts;  // in Effort order, each once; may hold off
        std::optional<Effort> defaultEffort;
        bool mandatory = false;

        bool operator==(const Reasoning&) const = default;
    };

    Route route = Route::openRouter;
    QString id;
    QString name;
    QString provider;
    std::optional<qint64> contextLength;
    Price price;
    std::optional<Reasoning> reasoning;
    std::optional<SpeechModel> speech;
    std::optional<qint64> maxOutputTokens;
    bool zeroRetention = false;

    // The efforts a user may choose; off is left out when reasoning can't be turned off.
    QList<Effort> efforts() const;
    // One line of what the model can do; localized.
    QString abilities() const;

    // A count of tokens in short: "999 tokens", "128K tokens", "1.5M tokens" (the
    // millions in the user's locale).
    static QString tokens(qint64 count);

    bool operator==(const ModelInfo&) const = default;
};

size_t qHash(const ModelInfo::Price& price, size_t seed = 0);
size_t qHash(const ModelInfo::Reasoning& reasoning, size_t seed = 0);
size_t qHash(const ModelInfo& info, size_t seed = 0);

} // namespace pm
