#pragma once
// Where Chrome and Chromium keep the current session of each profile: the newest
// "Sessions/Session_*" file of "Default" and of every "Profile N" below
// <config>/google-chrome and <config>/chromium.
// Stateless; any thread.

#include <QString>
#include <QStringList>

namespace pm::ChromeSessionFiles {

// Chrome's profiles before Chromium's; "Default" first, then "Profile N" by N.
QStringList newest(const QString& configHome);

} // namespace pm::ChromeSessionFiles
