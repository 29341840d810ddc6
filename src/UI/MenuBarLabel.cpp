#include "UI/MenuBarLabel.h"

#include "App/AppModel.h"

#include <QCoreApplication>

namespace pm::MenuBarLabel {

QString accessibleText(const AppModel& model)
{
    //: The tray item's tooltip. %1 is the recorder's status line.
    return QCoreApplication::translate("MenuBarLabel", "Parleyminder: %1").arg(model.statusText());
}

} // namespace pm::MenuBarLabel
