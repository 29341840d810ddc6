#pragma once
// The application's icon, drawn from the SVG bundled with the program: the windows' icon and
// the picture of the account sheet's header. Main thread.

#include <QIcon>

namespace pm::AppIcon {

QIcon icon();

} // namespace pm::AppIcon
