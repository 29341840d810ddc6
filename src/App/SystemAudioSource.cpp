/*
 * Gives each system-audio choice its stored text, its translated title and its place in the list
 * of choices, so a new enumerator needs a line in all three functions.
 */
#include "App/SystemAudioSource.h"

#include <QCoreApplication>

namespace pm {

QString rawValue(SystemAudioSource source)
{
    switch (source) {
    case SystemAudioSource::allApps: return QStringLiteral("allApps");
    case SystemAudioSource::meetingAppOnly: return QStringLiteral("teamsOnly");
    }
    // Reached only by a value that is none of the enumerators; the result is a null string.
    return {};
}

QString title(SystemAudioSource source)
{
    switch (source) {
    case SystemAudioSource::allApps:
        //: What the system-audio track records
        return QCoreApplication::translate("SystemAudioSource", "Everything the computer plays");
    case SystemAudioSource::meetingAppOnly:
        //: What the system-audio track records
        return QCoreApplication::translate("SystemAudioSource", "Only the app in the call");
    }
    return {};
}

template <>
QList<SystemAudioSource> allCases<SystemAudioSource>()
{
    return {SystemAudioSource::allApps, SystemAudioSource::meetingAppOnly};
}

} // namespace pm
