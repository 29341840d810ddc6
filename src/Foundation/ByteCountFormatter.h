#pragma once
// File sizes written the way the platform's byte-count formatter writes them in its
// file style: decimal units, "7.3 MB", "8 MB", "999 bytes"; zero as "0 bytes", or spelled out
// ("Zero KB") where the caller asks for it. Stateless; any thread.

#include <QString>

namespace pm::ByteCountFormatter {

enum class Zero { asNumber, spelledOut };

QString fileString(qint64 bytes, Zero zero = Zero::asNumber);

} // namespace pm::ByteCountFormatter
