/*
 * Both printers pass through printLine(), which picks the ok or FAIL form and gets the way of
 * attaching a detail as a function pointer.
 */
#include "SelfTests/Frame/SelfTestLines.h"

#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm::SelfTest {

namespace {

QString withDetail(const QString& line, const QString& detail)
{
    // An empty detail leaves the line bare, with no dash hanging at its end.
    return detail.isEmpty() ? line : line + QStringLiteral(" \u2014 ") + detail;
}

QString withDetailInParentheses(const QString& line, const QString& detail)
{
    return detail.isEmpty() ? line : line + QStringLiteral(" (") + detail + QLatin1Char(')');
}

void printLine(bool holds, const QString& label, const std::function<QString()>& detail,
               QString (*withDetailOf)(const QString&, const QString&))
{
    // A passing check never calls the detail function, so that function may rely on the failure
    // having happened. An empty function counts as an empty detail.
    if (holds)
        print(QStringLiteral("  ok    ") + label);
    else
        print(withDetailOf(QStringLiteral("  FAIL  ") + label, detail ? detail() : QString()));
}

} // namespace

void printCheck(bool holds, const QString& label, const std::function<QString()>& detail)
{
    printLine(holds, label, detail, withDetail);
}

void printCheckInParentheses(bool holds, const QString& label, const std::function<QString()>& detail)
{
    printLine(holds, label, detail, withDetailInParentheses);
}

} // namespace pm::SelfTest
