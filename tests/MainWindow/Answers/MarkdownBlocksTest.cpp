#include "MainWindow/Answers/MarkdownView.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using Block = MarkdownView::Block;

namespace pm {
void PrintTo(const MarkdownView::Block& block, std::ostream* out)
{
    *out << "{kind " << int(block.kind) << " level " << block.level << " indent " << block.indent << " done "
         << block.done << " number '" << block.number.toStdString() << "' text '" << block.text.toStdString() << "'}";
}
} // namespace pm

TEST(MarkdownBlocks, CutsAnAnswerIntoItsBlocks)
{
    const QString answer = "## Summary\nA short *call*.\n\n- Point one\n  - Nested point\n- [x] Done already\n"
                           "1. First\n> A quote\n```\ncode line\n```\n---";
    const QList<Block> expected = {
        Block::heading(2, "Summary"), Block::paragraph("A short *call*."), Block::gap(),
        Block::bullet(0, "Point one"), Block::bullet(1, "Nested point"), Block::task(0, true, "Done already"),
        Block::numbered(0, "1.", "First"), Block::quote("A quote"), Block::code("code line"), Block::rule(),
    };
    EXPECT_EQ(MarkdownView::blocks(answer), expected);
    QString windows = answer;
    windows.replace("\n", "\r\n");
    EXPECT_EQ(MarkdownView::blocks(windows), expected) << "Windows line ends";
}

TEST(MarkdownBlocks, ReadsEachLineByTheFirstRuleThatFits)
{
    const struct {
        QString line;
        Block block;
    } cases[] = {
        {"- [ ]", Block::bullet(0, "[ ]")},
        {"- [ ] open", Block::task(0, false, "open")},
        {"* [X] Done", Block::task(0, true, "Done")},
        {"+ plus", Block::bullet(0, "plus")},
        {"\t- x", Block::bullet(2, "x")},
        {"   - x", Block::bullet(1, "x")},
        {"    3. deep", Block::numbered(2, "3.", "deep")},
        {"1) x", Block::numbered(0, "1.", "x")},
        {"123. x", Block::numbered(0, "123.", "x")},
        {"\u0663. x", Block::numbered(0, "\u0663.", "x")},
        {"1234. x", Block::paragraph("1234. x")},
        {"1.x", Block::paragraph("1.x")},
        {"####### x", Block::paragraph("####### x")},
        {"#x", Block::paragraph("#x")},
        {"#   ", Block::paragraph("#")},
        {"###### six", Block::heading(6, "six")},
        {"#  two spaces", Block::heading(1, " two spaces")},
        {"----", Block::paragraph("----")},
        {"***", Block::rule()},
        {" ___ ", Block::rule()},
        {"* * *", Block::bullet(0, "* *")},
        {">   quoted  ", Block::quote("quoted")},
        {">", Block::quote("")},
        {"| a | b |", Block::paragraph("| a | b |")},
        {"<b>html</b>", Block::paragraph("<b>html</b>")},
        {"  plain  text  ", Block::paragraph("plain  text")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line.toStdString());
        EXPECT_EQ(MarkdownView::blocks(test.line), QList<Block>{test.block});
    }
}

TEST(MarkdownBlocks, KeepsFencedTextAsItIsAndGapsBetweenBlocksOnly)
{
    const struct {
        QString answer;
        QList<Block> blocks;
    } cases[] = {
        {"", {}},
        {" \n\t\n   ", {}},
        {"\n\nOne\n\n\n\nTwo\n\n", {Block::paragraph("One"), Block::gap(), Block::paragraph("Two")}},
        {"Line one\nLine two", {Block::paragraph("Line one"), Block::paragraph("Line two")}},
        {"```swift\n  indented\n\n- not a list\n``` trailing", {Block::code("  indented\n\n- not a list")}},
        {"Text\n```\nnever closed\n# not a heading", {Block::paragraph("Text"), Block::code("never closed\n# not a heading")}},
        {"Text\n```", {Block::paragraph("Text"), Block::code("")}},
        {"Title\n===", {Block::paragraph("Title"), Block::paragraph("===")}},
        {"Title\n---", {Block::paragraph("Title"), Block::rule()}},
        {"> one\n> two", {Block::quote("one"), Block::quote("two")}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.answer.toStdString());
        EXPECT_EQ(MarkdownView::blocks(test.answer), test.blocks);
    }
}
