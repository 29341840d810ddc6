/*
 * Shows the window, leaving the minimized state if needed, before raising and activating it.
 */
#include "UI/WindowFront.h"

#include <QWidget>

namespace pm::WindowFront {

void bring(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

} // namespace pm::WindowFront
