#include "Models/ModelInfo.h"

#include "Foundation/Hashing.h"
#include "Foundation/ShortDecimal.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace pm {

namespace {

// The symbols the en_US currency style uses; other codes are written before the amount.
QString currencySymbol(const QString& currency)
{
    if (currency == QLatin1String("USD"))
        return QStringLiteral("$");
    if (currency == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (currency == QLatin1String("GBP"))
        return QStringLiteral("£");
    return currency + QChar(0x00A0);
}

int fractionDigits(double amount)
{
    if (amount == std::round(amount))
        return 0;
    const double size = std::abs(amount);
    if (size >= 0.1)
        return 2;
    return size >= 0.01 ? 3 : 4;
}

QString effortWord(Effort effort)
{
    return title(effort).toLower();
}

} // namespace

QString ModelInfo::Price::summary() const
{
    if (note)
        return *note;
    if (perHourOfAudio) {
        //: A transcription model's price per hour of audio: %1 = "$0.36"
        return QCoreApplication::translate("ModelInfo", "%1/h").arg(money(*perHourOfAudio, currency));
    }
    if (!perMillionInput || !perMillionOutput)
        return QCoreApplication::translate("ModelInfo", "Price unknown");
    if (*perMillionInput == 0 && *perMillionOutput == 0) {
        //: A model's price
        return QCoreApplication::translate("ModelInfo", "Free");
    }
    //: A text model's prices per million tokens: %1 = for input ("$3"), %2 = for output ("$15")
    return QCoreApplication::translate("ModelInfo", "%1 / %2 per M tokens")
        .arg(money(*perMillionInput, currency), money(*perMillionOutput, currency));
}

QString ModelInfo::Price::money(double amount, const QString& currency)
{
    return money(amount, currency, fractionDigits(amount));
}

QString ModelInfo::Price::money(double amount, const QString& currency, int decimals)
{
    static const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
    return kUnitedStates.toCurrencyString(amount, currencySymbol(currency), decimals);
}

QList<Effort> ModelInfo::efforts() const
{
    if (!reasoning)
        return {};
    QList<Effort> offered = reasoning->efforts;
    if (reasoning->mandatory)
        offered.removeAll(Effort::off);
    return offered;
}

QString ModelInfo::abilities() const
{
    if (speech)
        return speech->summary();
    if (!reasoning)
        return {};
    if (!reasoning->efforts.isEmpty()) {
        const Effort least = reasoning->efforts.first();
        const Effort most = reasoning->efforts.last();
        if (least == most) {
            //: A text model's abilities, in the picker: %1 = the one effort it takes ("high")
            return QCoreApplication::translate("ModelInfo", "Effort: %1").arg(effortWord(least));
        }
        //: A text model's abilities, in the picker: %1 = the least effort it takes ("low"), %2 = the most ("max")
        return QCoreApplication::translate("ModelInfo", "Effort: %1 to %2").arg(effortWord(least), effortWord(most));
    }
    //: A text model's abilities, in the picker
    return reasoning->mandatory ? QCoreApplication::translate("ModelInfo", "Always reasons")
                                : QCoreApplication::translate("ModelInfo", "Reasoning on or off");
}

QString ModelInfo::tokens(qint64 count)
{
    if (count < 1000) {
        //: A context length: %1 = the number of tokens
        return QCoreApplication::translate("ModelInfo", "%1 tokens").arg(count);
    }
    if (count < 1000000) {
        //: A context length in thousands of tokens: %1 = "128"
        return QCoreApplication::translate("ModelInfo", "%1K tokens").arg(std::llround(double(count) / 1000));
    }
    //: A context length in millions of tokens: %1 = "1" or "1.5"
    return QCoreApplication::translate("ModelInfo", "%1M tokens").arg(ShortDecimal::text(double(count) / 1000000));
}

size_t qHash(const ModelInfo::Price& price, size_t seed)
{
    return Hashing::all(seed, price.perHourOfAudio, price.perMillionInput, price.perMillionOutput, price.note,
                        price.currency);
}

size_t qHash(const ModelInfo::Reasoning& reasoning, size_t seed)
{
    return Hashing::all(seed, reasoning.efforts, reasoning.defaultEffort, reasoning.mandatory);
}

size_t qHash(const ModelInfo& info, size_t seed)
{
    return Hashing::all(seed, info.route, info.id, info.name, info.provider, info.contextLength, info.price,
                        info.reasoning, info.speech, info.maxOutputTokens, info.zeroRetention);
}

} // namespace pm
