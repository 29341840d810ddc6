#pragma once
// How GoogleTest prints a stretch of a text in failure messages: where it starts and how long
// it is, not its bytes. Owns nothing; any thread.

#include "MainWindow/Transcript/TextCaret.h"

#include <ostream>

namespace pm {

// Found by argument-dependent lookup, so it stays in the range's namespace.
inline void PrintTo(const TextCaret::Range& range, std::ostream* out)
{
    *out << "{location " << range.location << ", length " << range.length << '}';
}

} // namespace pm
