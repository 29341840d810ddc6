#pragma once
// How GoogleTest prints Qt values in failure messages: texts as quoted text and dates as ISO
// dates, not bytes.
// Owns nothing; any thread.

#include <QDate>
#include <QString>
#include <ostream>

// Found by argument-dependent lookup, so it stays in QString's (global) namespace.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << date.toString(Qt::ISODate).toStdString();
}
