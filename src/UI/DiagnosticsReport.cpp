/*
 * Builds the report from one line about calls followed by one line per audio process, in the order
 * given. The call line is present even when nothing is detected, so the report is never empty.
 * Fields of a process that are unknown are mostly left out rather than marked, so beyond the pid a
 * field is known by its form and not by its position.
 */
#include "UI/DiagnosticsReport.h"

#include <QStringList>

namespace pm::DiagnosticsReport {

namespace {

// A name in straight double quotes, its quotes and backslashes escaped.
QString quoted(const QString& name)
{
    QString escaped;
    // Room for the name and its two quotes; escapes may still make it grow.
    escaped.reserve(name.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar character : name) {
        // The three characters A"B come out as the six characters "A\"B", so a quote in a name
        // can't be taken for its end.
        if (character == QLatin1Char('"') || character == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += character;
    }
    escaped += QLatin1Char('"');
    return escaped;
}

} // namespace

QString text(const std::optional<DetectedMeeting>& currentMeeting, const QList<MeetingApp>& appsInCall,
             const QList<AudioProcessInfo>& audioProcesses)
{
    QStringList lines{callLine(currentMeeting, appsInCall)};
    for (const AudioProcessInfo& process : audioProcesses)
        lines.append(processLine(process));
    return lines.join(QLatin1Char('\n'));
}

// Without a call or apps this reads "Current call: none, apps in a call: []". The two-argument arg
// fills both places in one pass, so a "%2" in the meeting's name is left alone.
QString callLine(const std::optional<DetectedMeeting>& currentMeeting, const QList<MeetingApp>& appsInCall)
{
    QStringList names;
    for (const MeetingApp& app : appsInCall)
        names.append(quoted(app.name));
    return QStringLiteral("Current call: %1, apps in a call: [%2]")
        .arg(currentMeeting ? currentMeeting->fullName() : QStringLiteral("none"), names.join(QStringLiteral(", ")));
}

QString processLine(const AudioProcessInfo& process)
{
    QStringList fields{
        process.isRunningInput ? QStringLiteral("in") : QStringLiteral("--"),
        process.isRunningOutput ? QStringLiteral("out") : QStringLiteral("---"),
        QStringLiteral("pid %1").arg(process.pid),
    };
    if (!process.bundleID.isEmpty())
        fields.append(process.bundleID);
    if (const std::optional<MeetingApp> app = MeetingApp::app(process))
        fields.append(QLatin1Char('[') + app->name + QLatin1Char(']'));
    if (!process.executablePath.isEmpty())
        fields.append(process.executablePath);
    // Written when it differs from the executable's path, since repeating the same path would add
    // nothing.
    if (process.responsiblePath != process.executablePath)
        fields.append(QStringLiteral("responsible: ") + process.responsiblePath);
    return fields.join(QStringLiteral("  "));
}

} // namespace pm::DiagnosticsReport
