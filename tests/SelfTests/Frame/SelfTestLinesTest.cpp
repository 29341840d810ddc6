#include "SelfTests/Frame/SelfTestLines.h"

#include "SelfTests/Frame/SelfTestOutput.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The lines the call printed, and how often it asked for the detail.
std::pair<QStringList, int> printed(const std::function<void(const std::function<QString()>&)>& call,
                                    const QString& detail)
{
    QStringList lines;
    int asked = 0;
    const SelfTest::Output before = SelfTest::setOutput([&lines](const QString& line) { lines.append(line); });
    call([&asked, &detail] {
        ++asked;
        return detail;
    });
    SelfTest::setOutput(before);
    return {lines, asked};
}

TEST(SelfTestLines, ACheckShowsItsDetailOnlyWhenItFailedAndOnlyWhenThereIsOne)
{
    using Print = void (*)(bool, const QString&, const std::function<QString()>&);
    const struct {
        Print print;
        bool holds;
        QString detail;
        QString line;
        int asked;
    } cases[] = {
        {SelfTest::printCheck, true, QStringLiteral("[3, 1]"), QStringLiteral("  ok    counted"), 0},
        {SelfTest::printCheck, false, QStringLiteral("[3, 1]"), QStringLiteral("  FAIL  counted \u2014 [3, 1]"), 1},
        {SelfTest::printCheck, false, QString(), QStringLiteral("  FAIL  counted"), 1},
        {SelfTest::printCheckInParentheses, true, QStringLiteral("[3, 1]"), QStringLiteral("  ok    counted"), 0},
        {SelfTest::printCheckInParentheses, false, QStringLiteral("[3, 1]"), QStringLiteral("  FAIL  counted ([3, 1])"),
         1},
        {SelfTest::printCheckInParentheses, false, QString(), QStringLiteral("  FAIL  counted"), 1},
    };
    for (const auto& c : cases) {
        const auto [lines, asked] = printed(
            [&c](const std::function<QString()>& detail) { c.print(c.holds, QStringLiteral("counted"), detail); },
            c.detail);
        EXPECT_EQ(lines, QStringList{c.line});
        EXPECT_EQ(asked, c.asked) << qPrintable(c.line);
    }
}

} // namespace
} // namespace pm
