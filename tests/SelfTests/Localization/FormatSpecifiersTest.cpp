/*
 * Compares the pieces, shapes and mismatches worked out from short texts with expected values
 * written out in tables. The two helpers build the expected pieces, one for plain text and one for
 * a placeholder, so that a row reads in the order of its text. Pieces are the finest view; a shape
 * keeps the words and drops which placeholder stood between them, and a mismatch compares the
 * arguments of an English text with those of its translation.
 */
#include "SelfTests/Localization/FormatSpecifiers.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using FormatSpecifiers::Piece;
using FormatSpecifiers::Specifier;

Piece text(const char* run)
{
    return {QString::fromUtf8(run), std::nullopt};
}

// Position 0 is used for %n and %Ln, which have no number of their own; type keeps the letters, so
// "%L1" is position 1 with type "L".
Piece placeholder(int position, const char* type)
{
    return {{}, Specifier{position, QString::fromUtf8(type)}};
}

// A number has at most two digits and doesn't start at 0: "%123" is argument 12 followed by the
// text "3", and "%0" stays text. A percent sign that starts no placeholder doesn't split the text
// around it, and an empty text has no pieces.
TEST(FormatSpecifiersTest, ReadsQtPlaceholdersAndLeavesEveryOtherPercentAsText)
{
    struct Case {
        const char* text;
        QList<Piece> pieces;
    };
    const QList<Case> cases{
        {"%1 of %2", {placeholder(1, ""), text(" of "), placeholder(2, "")}},
        {"%L1 files", {placeholder(1, "L"), text(" files")}},
        {"%n recordings", {placeholder(0, "n"), text(" recordings")}},
        {"%Ln left, %12 and %99", {placeholder(0, "Ln"), text(" left, "), placeholder(12, ""), text(" and "), placeholder(99, "")}},
        {"100% done", {text("100% done")}},
        {"%0 and %x and 50%", {text("%0 and %x and 50%")}},
        {"%L", {text("%L")}},
        {"%123", {placeholder(12, ""), text("3")}},
        {"", {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FormatSpecifiers::pieces(QString::fromUtf8(each.text)), each.pieces) << each.text;
}

// Each placeholder becomes one null character, whatever its number or type, so "%1" and "%L1" give
// the same shape while "calls" and "call" don't.
TEST(FormatSpecifiersTest, ShapesTextsThatDifferOnlyInTheirPlaceholdersAlike)
{
    EXPECT_EQ(FormatSpecifiers::shape(QStringLiteral("Recorded %1 calls")), FormatSpecifiers::shape(QStringLiteral("Recorded %L1 calls")));
    EXPECT_EQ(FormatSpecifiers::shape(QStringLiteral("Recorded %1 calls")), QStringLiteral("Recorded ") + QChar(0) + QStringLiteral(" calls"));
    EXPECT_NE(FormatSpecifiers::shape(QStringLiteral("Recorded %1 calls")), FormatSpecifiers::shape(QStringLiteral("Recorded %1 call")));
}

// Arguments are matched by number, so their order and repeats are free, but a missing one, an
// extra one or a different type is a finding. %n is the exception that may be left out, since a
// plural form such as "one file" can do without the number.
TEST(FormatSpecifiersTest, NamesTheFirstWayATranslationsArgumentsDisagree)
{
    struct Case {
        const char* english;
        const char* translation;
        std::optional<QString> finding;
    };
    const QList<Case> cases{
        {"%1 of %2", "%2 de %1", std::nullopt},
        {"%1 and %2", "%1", QStringLiteral("leaves out English's argument 2, %2")},
        {"%L1 files", "%1 Dateien", QStringLiteral("has %1 where English has %L1 (argument 1)")},
        {"%1 files", "%L1 Dateien", QStringLiteral("has %L1 where English has %1 (argument 1)")},
        {"%1", "%1 %2", QStringLiteral("uses argument 2, and English has 1")},
        {"%1 to %1", "%1", std::nullopt},
        {"100% done", "100 % fertig", std::nullopt},
        {"no placeholder", "none either", std::nullopt},
        {"%n files in %1", "%1: %n Dateien", std::nullopt},
        {"%n files", "one file", std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(FormatSpecifiers::mismatch(QString::fromUtf8(each.english), QString::fromUtf8(each.translation)),
                  each.finding)
            << each.english << " / " << each.translation;
    }
}

} // namespace
} // namespace pm
