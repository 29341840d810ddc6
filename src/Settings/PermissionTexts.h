#pragma once
// The words of the Permissions tab: each status's word, each row's title and detail, and the
// footer. Localized; pure functions; main thread.

#include "AudioSystem/Permissions.h"

#include <QString>

namespace pm::PermissionTexts {

QString describe(Permissions::Status status);
// "Tabs in " and the browser's name.
QString browserTitle(const QString& appName);
QString footer();

} // namespace pm::PermissionTexts
