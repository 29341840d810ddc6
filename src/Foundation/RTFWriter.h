#pragma once
// Writes styled text as an RTF document that word processors and mail programs read: a font
// and a colour table, then each paragraph with its spacing, indents and tab stops, and each
// run with its font, emphasis, strike-out, colour and link. Stateless; any thread.

#include "Foundation/RichText.h"

#include <QByteArray>

namespace pm::RTFWriter {

// ASCII only: "\", "{" and "}" are escaped, tabs and line feeds inside a run become RTF's own
// words, other control characters are dropped, and every other non-ASCII character is written
// as "\uN?" (UTF-16 units, as signed numbers).
QByteArray write(const RichText& text);

} // namespace pm::RTFWriter
