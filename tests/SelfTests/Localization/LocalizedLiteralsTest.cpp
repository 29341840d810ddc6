/*
 * Source snippets go into LocalizedLiterals::find as plain strings, and found turns what comes
 * back into comparable rows that are held against a full expected list. The first test covers
 * openings that hand over a literal, the second covers text that must give nothing, and the last
 * two cover how lines are counted, past skipped ones and across backslash joins. A row holds the
 * line, the literal as written, its decoded shape and whether it is translated, so one equality
 * check settles a case.
 */
#include "SelfTests/Localization/LocalizedLiterals.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

struct Found {
    int line;
    QString raw;
    QString shape;
    bool isTranslated;
    // QList's comparison relies on this one, so an extra, missing or reordered literal fails a
    // case just as a wrong field does.
    bool operator==(const Found&) const = default;
};

// GoogleTest prints rows through this when a comparison fails. The shape isn't printed, so rows
// that differ only there look alike in the message.
std::ostream& operator<<(std::ostream& out, const Found& found)
{
    return out << found.line << " \"" << found.raw.toStdString() << "\" translated " << found.isTranslated;
}

QList<Found> found(const QString& text)
{
    QList<Found> result;
    for (const LocalizedLiterals::Literal& each : LocalizedLiterals::find(text))
        result.append({each.line, each.raw, each.shape, each.isTranslated});
    return result;
}

TEST(LocalizedLiteralsTest, ReadsTheTextEachOpeningHandsOver)
{
    // A string of one character, U+0000, which the shape holds where the literal has a placeholder
    // such as %1. The raw text keeps the %1.
    const QString nul(QChar(0));
    struct Case {
        QString source;
        QList<Found> literals;
    };
    const QList<Case> cases{
        {QStringLiteral("x;\ny;\nlabel->setText(\"Recorded\");"), {{3, QStringLiteral("Recorded"), QStringLiteral("Recorded"), false}}},
        {QStringLiteral("tr(\"Recorded %1 calls\")"),
         {{1, QStringLiteral("Recorded %1 calls"), QStringLiteral("Recorded ") + nul + QStringLiteral(" calls"), true}}},
        {QStringLiteral("tr(\"a\\nb\")"), {{1, QStringLiteral("a\\nb"), QStringLiteral("a\nb"), true}}},
        {QStringLiteral("tr(\"Wait\\u2026 \\xE2\\x80\\xA6 \\101\\t\\\"q\\\"\")"),
         {{1, QStringLiteral("Wait\\u2026 \\xE2\\x80\\xA6 \\101\\t\\\"q\\\""), QStringLiteral("Wait\u2026 \u2026 A\t\"q\""), true}}},
        {QStringLiteral("QCoreApplication::translate(\"Ctx\", \"two \"\n    \"parts\")"),
         {{1, QStringLiteral("two parts"), QStringLiteral("two parts"), true}}},
        {QStringLiteral("QT_TRANSLATE_NOOP(kContext, \"Open (%1)\")"), {{1, QStringLiteral("Open (%1)"), QStringLiteral("Open (") + nul + QLatin1Char(')'), true}}},
        {QStringLiteral("menu.addAction(QStringLiteral(\"Quit\")); new QLabel( QLatin1String(\"Name\"), this);"),
         {{1, QStringLiteral("Quit"), QStringLiteral("Quit"), false}, {1, QStringLiteral("Name"), QStringLiteral("Name"), false}}},
        {QStringLiteral("setText(tr(\"Open\"))"), {{1, QStringLiteral("Open"), QStringLiteral("Open"), true}}},
        {QStringLiteral("QT_TR_NOOP(\"\")"), {{1, QString(), QString(), true}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(found(each.source), each.literals) << each.source.toStdString();
}

TEST(LocalizedLiteralsTest, PassesOverWhatIsNoShownLiteral)
{
    // The last source ends right after a backslash inside an open literal, so the scan must stop
    // at the end of the text there. The fourth has names that merely contain a known opening, such
    // as attr and my_setText.
    const QList<QString> sources{
        QStringLiteral("  // label->setText(\"Commented\");"),
        QStringLiteral("tr(R\"(raw)\")"),
        QStringLiteral("tr(\"never closes\n\");"),
        QStringLiteral("str(\"x\"); attr(\"y\"); my_setText(\"z\"); QLabelX(\"w\");"),
        QStringLiteral("label->setText(text); tr(kName);"),
        QStringLiteral("QCoreApplication::translate(\"Ctx\", name)"),
        QStringLiteral("tr(\"\\"),
    };
    for (const QString& source : sources)
        EXPECT_TRUE(found(source).isEmpty()) << source.toStdString();
}

TEST(LocalizedLiteralsTest, CountsLinesFromTheOpeningAfterSkippedOnes)
{
    const QList<Found> literals = found(QStringLiteral("// tr(\"a\")\n\ntr(\"b\");\n// x\ntr(\n\"c\")"));
    ASSERT_EQ(literals.size(), 2);
    EXPECT_EQ(literals.at(0).line, 3);
    EXPECT_EQ(literals.at(1).line, 5);
}

TEST(LocalizedLiteralsTest, ABackslashAtALinesEndJoinsItWithTheNextAsACompilerDoes)
{
    struct Case {
        QString source;
        QList<Found> literals;
    };
    const QList<Case> cases{
        {QStringLiteral("tr(\"a\\\nb\")"), {{1, QStringLiteral("ab"), QStringLiteral("ab"), true}}},
        {QStringLiteral("x;\ntr(\"Record\\\ned\");\ntr(\"c\")"),
         {{2, QStringLiteral("Recorded"), QStringLiteral("Recorded"), true}, {4, QStringLiteral("c"), QStringLiteral("c"), true}}},
        // An escaped backslash is no escape here: the joining comes first.
        {QStringLiteral("tr(\"a\\\\\nn\")"), {{1, QStringLiteral("a\\n"), QStringLiteral("a\n"), true}}},
        {QStringLiteral("t\\\nr(\"split\")"), {{1, QStringLiteral("split"), QStringLiteral("split"), true}}},
        {QStringLiteral("\\\n\\\ntr(\"late\")"), {{3, QStringLiteral("late"), QStringLiteral("late"), true}}},
        // The backslash left before a break once the lines are joined leaves the literal open.
        {QStringLiteral("tr(\"\\\\\n\n\");\ntr(\"next\")"), {{4, QStringLiteral("next"), QStringLiteral("next"), true}}},
        // A line comment goes on over the joined line.
        {QStringLiteral("// note \\\ntr(\"hidden\")\ntr(\"shown\")"), {{3, QStringLiteral("shown"), QStringLiteral("shown"), true}}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(found(each.source), each.literals) << each.source.toStdString();
}

} // namespace
} // namespace pm
