#pragma once
// The texts of a desktop entry file's [Desktop Entry] group, as the localization checks
// compare them with English: each key without a locale and its value, escapes resolved.
// Stateless; any thread.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace pm::DesktopEntryFile {

// Later lines of a key replace earlier ones; lines that aren't "key=value" are passed over.
QMap<QString, QString> read(const QByteArray& bytes);

} // namespace pm::DesktopEntryFile
