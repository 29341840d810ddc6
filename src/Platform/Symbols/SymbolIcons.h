#pragma once
// The program's symbols as icons: one table from each symbol name the sources use to the
// freedesktop icon name of the desktop's theme, with a drawing bundled as ":/symbols/<name>.svg"
// for every one, so that no symbol draws as nothing. Main thread.

#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::SymbolIcons {

// Every name in the table, in its order.
QStringList names();
// The theme's icon name for the symbol; none for a name the table doesn't hold.
std::optional<QString> themeName(const QString& name);
// The bundled drawing of the symbol.
QString bundledFile(const QString& name);
// The theme's icon when the theme has one (its symbolic form first), else the bundled drawing;
// empty only for a name the table doesn't hold.
QIcon icon(const QString& name);

} // namespace pm::SymbolIcons
