#pragma once
// The rules a WebVTT validator holds a file to, for the checks of what the program exports: the
// signature and the blank line after it, blocks apart by blank lines, the timestamps' form, every
// cue's end after its start, starts that never decrease, payload lines free of "-->" and of bare
// "&" or "<". Stateless; any thread.

#include <QStringList>

namespace pm::test::WebVTTValidator {

// Each rule the text breaks, as "line <n>: <the rule>"; none for a valid file.
QStringList problems(const QString& text);

} // namespace pm::test::WebVTTValidator
