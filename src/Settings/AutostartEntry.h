#pragma once
// The desktop's autostart entry that launches the application at login: the text written for a
// program, and whether a file's text launches anything. Pure functions; any thread.

#include <QByteArray>
#include <QString>

namespace pm::AutostartEntry {

// The entry's file name in the autostart folder.
inline constexpr char kFileName[] = "parleyminder.desktop";

// An application entry whose Exec line runs the program at the path, quoted as the desktop
// entry format requires when the path holds a space or a reserved character.
QString text(const QString& programPath);

// The Exec value for the path alone.
QString execValue(const QString& programPath);

// Whether an entry with this content starts its program: not when its [Desktop Entry] group
// says Hidden=true or X-GNOME-Autostart-enabled=false.
bool isEnabled(const QByteArray& content);

} // namespace pm::AutostartEntry
