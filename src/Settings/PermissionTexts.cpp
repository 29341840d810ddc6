/*
 * Turns statuses and a browser's name into the translated texts of the Permissions tab. The
 * lookups share the context "PermissionsSettingsView", so a translation filed under another
 * context would not be found.
 */
#include "Settings/PermissionTexts.h"

#include <QCoreApplication>

namespace pm::PermissionTexts {

QString describe(Permissions::Status status)
{
    // There is no default label, so a compiler can warn when a new status has no case here. The
    // unknown status leaves the switch and shares the final return with a value outside the
    // enumerators.
    switch (status) {
    case Permissions::Status::authorized:
        return QCoreApplication::translate("PermissionsSettingsView", "Allowed");
    case Permissions::Status::denied:
        return QCoreApplication::translate("PermissionsSettingsView", "Not allowed");
    case Permissions::Status::notDetermined:
        return QCoreApplication::translate("PermissionsSettingsView", "Not asked yet");
    case Permissions::Status::notRunning:
        return QCoreApplication::translate("PermissionsSettingsView", "Open it to check");
    case Permissions::Status::unknown:
        break;
    }
    return QCoreApplication::translate("PermissionsSettingsView", "Unknown");
}

QString browserTitle(const QString& appName)
{
    //: A permission row's title; %1 = a browser's name: “Google Chrome”
    return QCoreApplication::translate("PermissionsSettingsView", "Tabs in %1").arg(appName);
}

QString footer()
{
    return QCoreApplication::translate("PermissionsSettingsView",
                                       "Without these permissions Linux hands Parleyminder silence instead of audio.");
}

} // namespace pm::PermissionTexts
