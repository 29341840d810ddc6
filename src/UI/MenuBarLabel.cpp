#include "UI/MenuBarLabel.h"

#include "App/AppModel.h"
#include "Platform/Symbols/SymbolIcons.h"

#include <QCoreApplication>

namespace pm::MenuBarLabel {

QIcon icon(const AppModel& model)
{
    return SymbolIcons::icon(model.menuBarSymbol());
}

QString accessibleText(const AppModel& model)
{
    //: The tray item's tooltip. %1 is the recorder's status line.
    return QCoreApplication::translate("MenuBarLabel", "Parleyminder: %1").arg(model.statusText());
}

} // namespace pm::MenuBarLabel
