#pragma once
// What OpenRouter says of a key: its label, spending limit, what is left and when it
// resets, its usage and the data regions it may use; with the summary Settings shows.
// A plain value; any thread.

#include "Models/OpenRouterAPI.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace pm {

struct OpenRouterKeyStatus {
    QString label;
    std::optional<double> limit; // US dollars
    std::optional<double> limitRemaining; // US dollars
    std::optional<QString> limitReset; // "daily", "weekly", "monthly", or another
    double usage = 0; // US dollars
    std::optional<QStringList> allowedDataRegions; // region raw values; absent when unrestricted

    // The answer {"data": {...}}; throws DecodingError naming what didn't read.
    static OpenRouterKeyStatus decode(const QByteArray& data);

    // "$74.50 left of $100.00 this month", "None · $25.50 used"; localized.
    QString summary() const;
    // The regions named, in the answer's order; names of no region are left out.
    std::optional<QList<OpenRouterAPI::Region>> allowedRegions() const;

    // An amount in US dollars with two decimals, in the en_US style: "$2.53".
    static QString dollars(double amount);

    bool operator==(const OpenRouterKeyStatus&) const = default;
};

} // namespace pm
