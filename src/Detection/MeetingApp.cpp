#include "Detection/MeetingApp.h"

#include "AudioSystem/AudioProcessInfo.h"
#include "Foundation/FilePaths.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm {

namespace {

bool startsWithAny(const QString& id, const QStringList& prefixes)
{
    return !id.isEmpty()
        && std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& prefix) { return id.startsWith(prefix); });
}

bool hasID(const MeetingApp& app, const QString& id)
{
    return startsWithAny(id, app.bundleIDs) || startsWithAny(id, app.applicationIDs);
}

} // namespace

const QList<MeetingApp>& MeetingApp::all()
{
    using K = MeetingApp::Kind;
    using L = QStringList;
    // Call names are looked up in the translations by DetectedMeeting.
    static const QList<MeetingApp> apps{
        {"teams", "Microsoft Teams", K::native, L{"com.microsoft.teams"}, L{}, L{"teams", "teams-for-linux"},
         QT_TRANSLATE_NOOP("DetectedMeeting", "Teams meeting"), false},
        {"zoom", "Zoom", K::native, L{"us.zoom.xos"}, L{"us.zoom.Zoom"}, L{"zoom"},
         QT_TRANSLATE_NOOP("DetectedMeeting", "Zoom meeting"), false},
        {"slack", "Slack", K::native, L{"com.tinyspeck.slackmacgap"}, L{"com.slack.Slack"}, L{"slack"},
         QT_TRANSLATE_NOOP("DetectedMeeting", "Slack huddle"), true},
        {"facetime", "FaceTime", K::native, L{"com.apple.FaceTime", "com.apple.avconferenced"}, L{}, L{},
         QT_TRANSLATE_NOOP("DetectedMeeting", "FaceTime call"), false},
        {"whatsapp", "WhatsApp", K::native, L{"net.whatsapp.WhatsApp", "desktop.WhatsApp"}, L{}, L{},
         QT_TRANSLATE_NOOP("DetectedMeeting", "WhatsApp call"), true},
        {"chrome", "Google Chrome", K::browser, L{"com.google.Chrome"}, L{"com.google.Chrome", "org.chromium.Chromium"},
         L{"chrome", "chromium"}, QT_TRANSLATE_NOOP("DetectedMeeting", "Google Chrome call"), true},
        {"safari", "Safari", K::browser, L{"com.apple.Safari"}, L{}, L{},
         QT_TRANSLATE_NOOP("DetectedMeeting", "Safari call"), true},
    };
    return apps;
}

std::optional<MeetingApp> MeetingApp::app(const QString& id)
{
    for (const MeetingApp& candidate : all()) {
        if (candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

std::optional<MeetingApp> MeetingApp::app(const AudioProcessInfo& process)
{
    for (const MeetingApp& candidate : all()) {
        if (hasID(candidate, process.bundleID) || hasID(candidate, process.responsibleBundleID)
            || candidate.hasExecutable(process.executablePath))
            return candidate;
    }
    return std::nullopt;
}

bool MeetingApp::hasExecutable(const QString& path) const
{
    const QStringView name = FilePaths::name(path);
    return !name.isEmpty() && executables.contains(name);
}

} // namespace pm
