#pragma once
// The one line every check of the analysis suites prints: "  ok    " and the sentence, or
// "  FAIL  ", the sentence and " — " with the detail when there is one.
// Stateless; any thread.

#include <QString>

namespace pm::CheckLine {

QString text(bool ok, const QString& what, const QString& detail);

} // namespace pm::CheckLine
