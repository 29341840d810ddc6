#pragma once
// File sizes written the way the platform's byte-count formatter writes them in its
// file style: decimal units, "7.3 MB", "8 MB", "999 bytes", never words for zero.
// Stateless; any thread.

#include <QString>

namespace pm::ByteCountFormatter {

QString fileString(qint64 bytes);

} // namespace pm::ByteCountFormatter
