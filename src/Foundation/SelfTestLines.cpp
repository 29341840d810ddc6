/*
 * Both check printers go through printLine() and differ only in the function they pass for joining
 * the detail to the line. runSection() turns whatever the body throws into one printed failure and
 * a false result, so the caller can go on with its next section.
 */
#include "Foundation/SelfTestLines.h"

#include "Foundation/AppError.h"
#include "Foundation/SelfTestOutput.h"

namespace pm::SelfTest {

namespace {

QString withDetail(const QString& line, const QString& detail)
{
    return detail.isEmpty() ? line : line + QStringLiteral(" \u2014 ") + detail;
}

QString withDetailInParentheses(const QString& line, const QString& detail)
{
    return detail.isEmpty() ? line : line + QStringLiteral(" (") + detail + QLatin1Char(')');
}

void printLine(bool holds, const QString& label, const std::function<QString()>& detail,
               QString (*withDetailOf)(const QString&, const QString&))
{
    // The detail may be an empty std::function, which would throw if called; it then counts as no
    // detail.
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

bool runSection(const QString& title, const std::function<void()>& body)
{
    print(QLatin1Char('\n') + title);
    // Stays empty when the thrown object is no std::exception; the failure line then ends without
    // a dash.
    QString description;
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        description = AppError::description(error);
    } catch (...) {
    }
    print(withDetail(QStringLiteral("  FAIL  runs without error"), description));
    return false;
}

} // namespace pm::SelfTest
