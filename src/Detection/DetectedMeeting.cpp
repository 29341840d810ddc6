/*
 * Builds a call's names from one base, the service's display name or else the app's call name. The
 * label puts the event's title before it, the full names add the browser, and the localized forms
 * use the English name as the key for translation.
 */
#include "Detection/DetectedMeeting.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"

#include <QCoreApplication>

namespace pm {

namespace {

constexpr qsizetype kLongest = 80;
const QString kEllipsis = QString(QChar(0x2026));

bool isSpaceOrPeriod(QChar c)
{
    return Trimming::isSpaceOrTab(c) || c == QLatin1Char('.');
}

} // namespace

QString DetectedMeeting::name() const
{
    return service ? WebMeetingServices::displayName(*service) : app.callName;
}

QString DetectedMeeting::label() const
{
    // A title with nothing usable left, such as "...", falls back to the plain name. The length
    // limit applies to the title alone; the name in parentheses comes on top.
    if (eventTitle) {
        if (const std::optional<QString> title = fileSafe(*eventTitle))
            return *title + QStringLiteral(" (") + name() + QLatin1Char(')');
    }
    return name();
}

QString DetectedMeeting::fullName() const
{
    if (service && app.kind == MeetingApp::Kind::browser)
        return name() + QStringLiteral(" in ") + app.name;
    return name();
}

QString DetectedMeeting::localizedName() const
{
    // The text is looked up at run time, so the translations must hold each possible name under
    // this context; without an entry the English name is returned.
    return QCoreApplication::translate("DetectedMeeting", name().toUtf8().constData());
}

std::optional<QString> DetectedMeeting::localizedLocation() const
{
    if (!service || app.kind != MeetingApp::Kind::browser)
        return std::nullopt;
    return QCoreApplication::translate("DetectedMeeting", "in %1",
                                       "Where a browser call is: “Google Meet in Safari”. %1 = the browser's name")
        .arg(app.name);
}

QString DetectedMeeting::localizedFullName() const
{
    const std::optional<QString> location = localizedLocation();
    return location ? localizedName() + QLatin1Char(' ') + *location : localizedName();
}

std::optional<QString> DetectedMeeting::fileSafe(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (Trimming::isLineBreak(c))
            c = QLatin1Char(' ');
    }
    result.replace(QLatin1Char('/'), QLatin1Char('-'));
    result.replace(QLatin1Char(':'), QStringLiteral(" -"));
    // Runs after the colon's replacement, which can leave two spaces: "Plan : B" becomes "Plan  -
    // B" and then "Plan - B".
    result.replace(QStringLiteral("  "), QStringLiteral(" "));
    result = Trimming::trimmed(result, isSpaceOrPeriod);
    // Counts graphemes, so a cut never splits a combined character. A title of 81 keeps 79 and
    // gains the ellipsis, 80 in all, or fewer if the cut leaves spaces at the end to trim.
    if (Graphemes::count(result) > kLongest)
        result = Trimming::trimmedOfSpacesAndTabs(Graphemes::prefix(result, kLongest - 1)) + kEllipsis;
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace pm
