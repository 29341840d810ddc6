#include "Models/OpenRouterKeyStatus.h"

#include "Foundation/JSONRecord.h"

#include <QCoreApplication>
#include <QLocale>

namespace pm {

OpenRouterKeyStatus OpenRouterKeyStatus::decode(const QByteArray& data)
{
    const JSONRecord status = JSONRecord::parse(data).requiredRecord(QStringLiteral("data"));
    OpenRouterKeyStatus decoded;
    decoded.label = status.requiredString(QStringLiteral("label"));
    decoded.limit = status.number(QStringLiteral("limit"));
    decoded.limitRemaining = status.number(QStringLiteral("limit_remaining"));
    decoded.limitReset = status.string(QStringLiteral("limit_reset"));
    decoded.usage = status.requiredNumber(QStringLiteral("usage"));
    decoded.allowedDataRegions = status.stringList(QStringLiteral("allowed_data_regions"));
    return decoded;
}

QString OpenRouterKeyStatus::summary() const
{
    if (!limit) {
        //: A key without a spending limit: %1 = what it spent ("$25.50")
        return QCoreApplication::translate("OpenRouterKeyStatus", "None · %1 used").arg(dollars(usage));
    }
    const double left = limitRemaining ? *limitRemaining : std::max(*limit - usage, 0.0);
    if (limitReset == QLatin1String("daily")) {
        //: %1 = what is left of the key's limit, %2 = the limit ("$74.50 left of $100.00 today")
        return QCoreApplication::translate("OpenRouterKeyStatus", "%1 left of %2 today")
            .arg(dollars(left), dollars(*limit));
    }
    if (limitReset == QLatin1String("weekly")) {
        //: %1 = what is left of the key's limit, %2 = the limit
        return QCoreApplication::translate("OpenRouterKeyStatus", "%1 left of %2 this week")
            .arg(dollars(left), dollars(*limit));
    }
    if (limitReset == QLatin1String("monthly")) {
        //: %1 = what is left of the key's limit, %2 = the limit
        return QCoreApplication::translate("OpenRouterKeyStatus", "%1 left of %2 this month")
            .arg(dollars(left), dollars(*limit));
    }
    //: A limit that never resets: %1 = what is left of it, %2 = the limit
    return QCoreApplication::translate("OpenRouterKeyStatus", "%1 left of %2").arg(dollars(left), dollars(*limit));
}

std::optional<QList<OpenRouterAPI::Region>> OpenRouterKeyStatus::allowedRegions() const
{
    if (!allowedDataRegions)
        return std::nullopt;
    QList<OpenRouterAPI::Region> regions;
    for (const QString& name : *allowedDataRegions) {
        if (const std::optional<OpenRouterAPI::Region> region = fromRaw<OpenRouterAPI::Region>(name))
            regions.append(*region);
    }
    return regions;
}

QString OpenRouterKeyStatus::dollars(double amount)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(amount, QStringLiteral("$"), 2);
}

} // namespace pm
