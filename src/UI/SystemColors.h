#pragma once
// The named colours the recorder's views tint symbols and bars with, in one place so that a
// warning is the same orange everywhere. Stateless; main thread.

#include <QColor>

namespace pm::SystemColors {

inline QColor orange() { return QColor(255, 149, 0); }
inline QColor green() { return QColor(52, 199, 89); }
inline QColor red() { return QColor(255, 59, 48); }
inline QColor yellow() { return QColor(255, 204, 0); }
inline QColor purple() { return QColor(175, 82, 222); }

} // namespace pm::SystemColors
