#include "Detection/MeetingApp.h"

namespace pm {

const QList<MeetingApp>& MeetingApp::all()
{
    using K = MeetingApp::Kind;
    static const QList<MeetingApp> apps{
        {QStringLiteral("teams"), QStringLiteral("Microsoft Teams"), K::native, QStringLiteral("Teams meeting"), false},
        {QStringLiteral("zoom"), QStringLiteral("Zoom"), K::native, QStringLiteral("Zoom meeting"), false},
        {QStringLiteral("slack"), QStringLiteral("Slack"), K::native, QStringLiteral("Slack huddle"), true},
        {QStringLiteral("facetime"), QStringLiteral("FaceTime"), K::native, QStringLiteral("FaceTime call"), false},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp"), K::native, QStringLiteral("WhatsApp call"), true},
        {QStringLiteral("chrome"), QStringLiteral("Google Chrome"), K::browser, QStringLiteral("Google Chrome call"), true},
        {QStringLiteral("safari"), QStringLiteral("Safari"), K::browser, QStringLiteral("Safari call"), true},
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

} // namespace pm
