/*
 * Pins the texts a model descriptor shows for money, token counts, prices and abilities, and the
 * equality and hash that let descriptors live in a QSet. Most checks run tables of inputs and
 * expected texts through the static formatters or through small descriptors built by the two
 * helpers. The text tests change the process-wide default locale, so they share a fixture that
 * puts it back. The last test changes one fact at a time in a copy of a filled descriptor and
 * expects a different value.
 */
#include "Models/ModelInfo.h"

#include "Support/QtPrinters.h"

#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using Price = ModelInfo::Price;
using Reasoning = ModelInfo::Reasoning;

// An absent price stays nullopt, which the summary treats differently from 0. The note and the
// hourly price keep their defaults, so a test can add them afterwards.
Price perMillion(std::optional<double> input, std::optional<double> output, const QString& currency = "USD")
{
    Price price;
    price.perMillionInput = input;
    price.perMillionOutput = output;
    price.currency = currency;
    return price;
}

ModelInfo reasoningModel(QList<Effort> efforts, bool mandatory)
{
    ModelInfo info;
    info.reasoning = Reasoning{std::move(efforts), std::nullopt, mandatory};
    return info;
}

class ModelInfoTexts : public testing::Test {
protected:
    // A default-constructed QLocale takes the default locale of that moment. m_saved is built with
    // the fixture, before the test body changes the default, so this restores the earlier one even
    // after a failed check.
    void TearDown() override { QLocale::setDefault(m_saved); }
    QLocale m_saved;
};

struct MoneyCase {
    double amount;
    const char* currency;
    QString text;
};
// A whole amount has no decimals (2 gives $2), another has at least two (0.1 gives $0.10), and
// further digits that matter are kept (0.0025 stays $0.0025 and isn't rounded to $0.00).
const MoneyCase kMoney[] = {
    {0.027, "USD", "$0.027"}, {0.1, "USD", "$0.10"},   {4.2, "EUR", "€4.20"},   {0.36, "USD", "$0.36"},
    {2, "USD", "$2"},         {0.0025, "USD", "$0.0025"}, {13.2, "EUR", "€13.20"}, {1500, "USD", "$1,500"},
};

struct TokensCase {
    qint64 count;
    QString text;
};
// The unit is chosen from the count before rounding: 999500 is below a million, so it is divided
// by 1000 to 999.5 and rounds to 1000K, not 1M. Millions keep at most one decimal and drop a zero:
// 1048576 is 1.048576 million, which gives 1M.
const TokensCase kTokens[] = {
    {999, "999 tokens"},       {1000, "1K tokens"},       {128000, "128K tokens"}, {999500, "1000K tokens"},
    {1000000, "1M tokens"},    {1048576, "1M tokens"},    {1500000, "1.5M tokens"},
};

} // namespace

TEST_F(ModelInfoTexts, MoneyIsInTheUnitedStatesStyleWhateverTheLocale)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const MoneyCase& c : kMoney)
            EXPECT_EQ(Price::money(c.amount, c.currency), c.text) << c.amount << ' ' << locale.name().toStdString();
    }
}

TEST_F(ModelInfoTexts, TokensWriteMillionsInTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const TokensCase& c : kTokens)
        EXPECT_EQ(ModelInfo::tokens(c.count), c.text) << c.count;
    // The locale changes the decimal mark of the millions, while the unit letters and the word
    // stay as they are.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ModelInfo::tokens(1500000), "1,5M tokens");
    EXPECT_EQ(ModelInfo::tokens(128000), "128K tokens");
}

TEST_F(ModelInfoTexts, PriceSummaryTakesTheFirstKindPresent)
{
    // This price has a note, an hourly price and token prices at once, so its row shows that the
    // note wins. The next one lacks the note, and there the hourly price wins over the token
    // prices.
    Price noted = perMillion(1, 2);
    noted.note = "Billed by Google";
    noted.perHourOfAudio = 0.36;
    Price hourly = perMillion(1, 2);
    hourly.perHourOfAudio = 0.36;
    struct Case {
        Price price;
        QString summary;
    };
    // Both token prices have to be known: 0 and 0 is Free, but 0 with an absent output is unknown,
    // so a half-known price is never shown as free.
    const Case cases[] = {
        {noted, "Billed by Google"},
        {hourly, "$0.36/h"},
        {perMillion(2.64, 13.2, "EUR"), "€2.64 / €13.20 per M tokens"},
        {perMillion(2, 10), "$2 / $10 per M tokens"},
        {perMillion(0, 0), "Free"},
        {perMillion(0, std::nullopt), "Price unknown"},
        {perMillion(std::nullopt, 10), "Price unknown"},
        {Price(), "Price unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.price.summary(), c.summary);
}

TEST(ModelInfo, AbilitiesAndOfferedEfforts)
{
    using E = Effort;
    struct Case {
        ModelInfo info;
        QString abilities;
        QList<Effort> offered;
    };
    // With speakers set, the abilities text names those and leaves the effort out, yet efforts()
    // must still offer low.
    ModelInfo speechAndReasoning = reasoningModel({E::low}, true);
    speechAndReasoning.speech = SpeechModel();
    speechAndReasoning.speech->speakers = true;
    // Mandatory reasoning takes off out of the offered efforts but not out of the text: off, low
    // and high still read "none to high", while the offer is low and high. With no efforts listed,
    // the mandatory flag alone picks the wording.
    const Case cases[] = {
        {reasoningModel({E::low, E::medium, E::high, E::xhigh, E::max}, false), "Effort: low to max",
         {E::low, E::medium, E::high, E::xhigh, E::max}},
        {reasoningModel({E::high}, false), "Effort: high", {E::high}},
        {reasoningModel({E::off, E::high}, false), "Effort: none to high", {E::off, E::high}},
        {reasoningModel({E::low, E::xhigh}, false), "Effort: low to extra high", {E::low, E::xhigh}},
        {reasoningModel({}, true), "Always reasons", {}},
        {reasoningModel({}, false), "Reasoning on or off", {}},
        {reasoningModel({E::off, E::low, E::high}, true), "Effort: none to high", {E::low, E::high}},
        {reasoningModel({E::off, E::low, E::high}, false), "Effort: none to high", {E::off, E::low, E::high}},
        {ModelInfo(), "", {}},
        {speechAndReasoning, "Speakers", {E::low}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.info.abilities(), c.abilities);
        EXPECT_EQ(c.info.efforts(), c.offered) << c.abilities.toStdString();
    }
}

TEST(ModelInfo, DescriptorsThatDifferInAnyFactAreDifferentMembersOfASet)
{
    ModelInfo base = reasoningModel({Effort::low, Effort::high}, false);
    base.id = "maker/model";
    base.price = perMillion(2.5, 10);
    base.speech = SpeechModel();
    base.speech->warning = SpeechModel::Warning{"2026-11-01", "503"};

    // Reordering the efforts counts as a change, and so does clearing a price. The base never sets
    // speakers, so the change to false passes only if an unset value differs from false.
    const std::function<void(ModelInfo&)> changes[] = {
        [](ModelInfo& m) { m.route = Route::gemini; },
        [](ModelInfo& m) { m.id = "maker/other"; },
        [](ModelInfo& m) { m.contextLength = 128000; },
        [](ModelInfo& m) { m.zeroRetention = true; },
        [](ModelInfo& m) { m.price.perMillionOutput = 11; },
        [](ModelInfo& m) { m.price.perMillionOutput.reset(); },
        [](ModelInfo& m) { m.reasoning->efforts = {Effort::high, Effort::low}; },
        [](ModelInfo& m) { m.reasoning->mandatory = true; },
        [](ModelInfo& m) { m.reasoning.reset(); },
        [](ModelInfo& m) { m.speech->speakers = false; },
        [](ModelInfo& m) { m.speech->warning->error = "502"; },
    };
    for (qsizetype i = 0; i < qsizetype(std::size(changes)); ++i) {
        ModelInfo changed = base;
        changes[i](changed);
        const ModelInfo copy = base;
        EXPECT_EQ(qHash(copy), qHash(base)) << i;
        // A QSet would tolerate equal hashes for different values, so this is stricter than the
        // container needs: it shows that the changed fact enters the hash. The set size then tests
        // equality, as the base and its copy must merge into one member.
        EXPECT_NE(qHash(changed), qHash(base)) << i;
        const QSet<ModelInfo> set{base, copy, changed};
        EXPECT_EQ(set.size(), 2) << i;
    }
}
