#pragma once
// The file manager's order of names, which every list of files the user sees follows:
// case-insensitive, digit runs by value, in the user's locale; and the plain order of code
// points that the program's own decisions between names follow.
// Stateless; any thread (each thread keeps its own collator).

#include <QString>

namespace pm::NameOrder {

// Negative, zero or positive. English rules when the locale is "C", whose collation
// compares code points and has no numeric mode.
int compare(const QString& first, const QString& second);

// Whether the first text comes first by its code points (not by UTF-16 code units).
bool codePointsBefore(const QString& first, const QString& second);

} // namespace pm::NameOrder
