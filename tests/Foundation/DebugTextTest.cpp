/*
 * Checks the text forms DebugText gives to values, from single strings and numbers up to lists,
 * dictionaries, tuples, ranges and errors. The containers take a function that writes one element,
 * so the forms nest: a list of optional numbers passes a writer that calls optional(), which in
 * turn is given number(). The expected strings are exact, down to spaces and brackets.
 */
#include "Foundation/DebugText.h"

#include "Foundation/AppErrorWithCases.h"

#include <QMap>
#include <gtest/gtest.h>

namespace pm {
namespace {

// An error with cases nested in a type, as the naming rules' problems are.
struct Sheet {
    // Sits in a named type inside an unnamed namespace within pm, and only the named type may
    // appear: Sheet.Refusal.empty.
    class Refusal : public AppErrorWithCases {
    public:
        explicit Refusal(bool empty) : m_empty(empty) {}
        QString localizedDescription() const override { return QStringLiteral("Choose another name."); }

    private:
        const char* caseName() const override { return m_empty ? "empty" : "tooLong"; }
        bool m_empty;
    };
};

} // namespace
} // namespace pm

using namespace pm;

TEST(DebugText, QuotesTextsWithTheirQuotesBackslashesAndControlsEscaped)
{
    const struct {
        const char16_t* text;
        const char* written;
    } cases[] = {
        {u"", R"("")"},
        {u"Dr Rho", R"("Dr Rho")"},
        {u"say \"hi\"", R"("say \"hi\"")"},
        {u"C:\\Temp", R"("C:\\Temp")"},
        {u" \n\t \r", R"(" \n\t \r")"},
        {u"\x1b[0m", R"("\u{1b}[0m")"},
        {u"Hallo “Welt” …", "\"Hallo \u201CWelt\u201D \u2026\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebugText::quoted(QString::fromUtf16(c.text)), QString::fromUtf8(c.written)) << c.written;
}

TEST(DebugText, WritesNumbersWithAFractionAndOptionalsAsOptionalOrNil)
{
    // A whole number still gets its ".0", so it can't be mistaken for an integer.
    EXPECT_EQ(DebugText::number(5), QLatin1String("5.0"));
    // The fewest digits that read back as the same double, 16 here. A fixed 17 would end in 63.
    EXPECT_EQ(DebugText::number(2.0 / 3), QLatin1String("0.6666666666666666"));
    EXPECT_EQ(DebugText::number(-1), QLatin1String("-1.0"));
    EXPECT_EQ(DebugText::optional(std::optional<double>(11.8), DebugText::number), QLatin1String("Optional(11.8)"));
    EXPECT_EQ(DebugText::optional(std::optional<double>(), DebugText::number), QLatin1String("nil"));
    EXPECT_EQ(DebugText::optional(std::optional<QString>(QStringLiteral("a")), DebugText::quoted),
              QLatin1String("Optional(\"a\")"));
    EXPECT_EQ(DebugText::flag(true), QLatin1String("true"));
    EXPECT_EQ(DebugText::flag(false), QLatin1String("false"));
}

TEST(DebugText, WritesListsDictionariesAndTuplesInBrackets)
{
    // The missing value in the middle keeps its place as nil, so positions in the text match
    // positions in the list.
    const QList<std::optional<double>> starts{0.0, std::nullopt, 18.5};
    EXPECT_EQ(DebugText::list(starts,
                              [](const std::optional<double>& start) {
                                  return DebugText::optional(start, DebugText::number);
                              }),
              QLatin1String("[Optional(0.0), nil, Optional(18.5)]"));
    EXPECT_EQ(DebugText::list(QList<double>(), DebugText::number), QLatin1String("[]"));

    // QMap goes through its keys in sorted order, which is what makes a fixed expected text
    // possible.
    const QMap<QString, QString> renames{{QStringLiteral("Speaker 1"), QStringLiteral("Alice")},
                                         {QStringLiteral("Speaker 3"), QStringLiteral("Bob")}};
    EXPECT_EQ(DebugText::dictionary(renames, DebugText::quoted, DebugText::quoted),
              QLatin1String(R"(["Speaker 1": "Alice", "Speaker 3": "Bob"])"));
    // An empty dictionary keeps its colon and so differs from the empty list above.
    EXPECT_EQ(DebugText::dictionary(QMap<QString, QString>(), DebugText::quoted, DebugText::quoted),
              QLatin1String("[:]"));

    // The parts of a tuple are finished texts and go in without quotes. Here each has a label, and
    // the call below gives the values alone.
    EXPECT_EQ(DebugText::tuple({{QStringLiteral("start"), DebugText::number(11.8)},
                                {QStringLiteral("duration"), DebugText::number(5)}}),
              QLatin1String("(start: 11.8, duration: 5.0)"));
    EXPECT_EQ(DebugText::tuple(QStringList{QStringLiteral("[]"), DebugText::flag(true)}), QLatin1String("([], true)"));
}

TEST(DebugText, WritesRangesWithThreeDotsAndAnErrorAsItsTypeAndCase)
{
    EXPECT_EQ(DebugText::range({720, 2100}), QLatin1String("720.0...2100.0"));
    // The second bound is smaller than the first: the bounds are written in the order given,
    // neither sorted nor refused.
    EXPECT_EQ(DebugText::range({0.5, 1.0 / 3}), QLatin1String("0.5...0.3333333333333333"));

    // Wraps errorCase as an element writer, so an optional error is written by the same route as
    // an optional number, and its message stays out of the text.
    const auto written = [](const Sheet::Refusal& refusal) { return DebugText::errorCase(refusal); };
    EXPECT_EQ(DebugText::optional(std::optional<Sheet::Refusal>(Sheet::Refusal(true)), written),
              QLatin1String("Optional(Sheet.Refusal.empty)"));
    EXPECT_EQ(DebugText::errorCase(Sheet::Refusal(false)), QLatin1String("Sheet.Refusal.tooLong"));
    EXPECT_EQ(DebugText::optional(std::optional<Sheet::Refusal>(), written), QLatin1String("nil"));
}
