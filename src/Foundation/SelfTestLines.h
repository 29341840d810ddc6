#pragma once
// The lines every counting self-check suite prints: one per check, "  ok    " or "  FAIL  " with
// the detail after a dash or in parentheses, and the one failure of a section whose body threw. Owns nothing;
// the suite's thread.

#include <QString>
#include <functional>

namespace pm::SelfTest {

// Prints the check's line; the detail is worked out only when the check failed.
void printCheck(bool holds, const QString& label, const std::function<QString()>& detail);
// The same line with the detail in parentheses instead of after a dash.
void printCheckInParentheses(bool holds, const QString& label, const std::function<QString()>& detail);

// Prints an empty line and the title, then runs the body. False, after the line "  FAIL  runs
// without error" with the error's description, when the body threw.
bool runSection(const QString& title, const std::function<void()>& body);

} // namespace pm::SelfTest
