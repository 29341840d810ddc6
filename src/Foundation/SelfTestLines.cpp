#include "Foundation/SelfTestLines.h"

#include "Foundation/AppError.h"
#include "Foundation/SelfTestOutput.h"

namespace pm::SelfTest {

namespace {

QString withDetail(const QString& line, const QString& detail)
{
    return detail.isEmpty() ? line : line + QStringLiteral(" \u2014 ") + detail;
}

} // namespace

void printCheck(bool holds, const QString& label, const std::function<QString()>& detail)
{
    if (holds) {
        print(QStringLiteral("  ok    ") + label);
        return;
    }
    print(withDetail(QStringLiteral("  FAIL  ") + label, detail ? detail() : QString()));
}

bool runSection(const QString& title, const std::function<void()>& body)
{
    print(QLatin1Char('\n') + title);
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
