#pragma once
// The line every counting self-check suite prints for a check: "  ok    " or "  FAIL  " with
// the detail after a dash or in parentheses. Owns nothing; the suite's thread.

#include <QString>
#include <functional>

namespace pm::SelfTest {

// Prints the check's line; the detail is worked out only when the check failed.
void printCheck(bool holds, const QString& label, const std::function<QString()>& detail);
// The same line with the detail in parentheses instead of after a dash.
void printCheckInParentheses(bool holds, const QString& label, const std::function<QString()>& detail);

} // namespace pm::SelfTest
