/*
 * Switches on four keyboard and screen reader aids, once per process.
 */
#include "UI/KeyboardAccess.h"

#include "UI/FocusFrame.h"
#include "UI/FocusReturn.h"
#include "UI/FocusedControlKeys.h"
#include "UI/WindowAccessible.h"

#include <QApplication>

namespace pm::KeyboardAccess {

void install()
{
    static const bool installed = [] {
        FocusFrame::install();
        FocusReturn::install();
        WindowAccessible::install();
        // The application object owns the filter, so it must exist before the first call.
        new FocusedControlKeys(qApp);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pm::KeyboardAccess
