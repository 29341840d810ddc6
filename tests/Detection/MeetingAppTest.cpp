/*
 * Checks the table of known meeting apps, the lookup of an app by id or by process, and the
 * cleaning of titles for use in file names. The table's order is tested along with its contents,
 * since it decides which app wins when a process matches more than one.
 */
#include "AudioSystem/AudioProcessInfo.h"
#include "Detection/DetectedMeeting.h"
#include "Detection/MeetingApp.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(MeetingApp, TableIdsNamesAndOrder)
{
    QStringList ids;
    QStringList names;
    for (const MeetingApp& app : MeetingApp::all()) {
        ids.append(app.id);
        names.append(app.name);
    }
    EXPECT_EQ(ids, (QStringList{"teams", "zoom", "slack", "facetime", "whatsapp", "chrome", "safari"}));
    EXPECT_EQ(names, (QStringList{"Microsoft Teams", "Zoom", "Slack", "FaceTime", "WhatsApp", "Google Chrome", "Safari"}));
    EXPECT_EQ(MeetingApp::app("chrome")->name, "Google Chrome");
    EXPECT_EQ(MeetingApp::app("chrome")->kind, MeetingApp::Kind::browser);
    EXPECT_EQ(MeetingApp::app("slack")->callName, "Slack huddle");
    EXPECT_TRUE(MeetingApp::app("whatsapp")->requiresPlayback);
    EXPECT_FALSE(MeetingApp::app("zoom")->requiresPlayback);
    // Ids are matched with their case: "Chrome" isn't "chrome".
    EXPECT_FALSE(MeetingApp::app("Chrome"));
}

TEST(DetectedMeeting, FileSafeTitles)
{
    const QString hundred(100, 'a');
    const QString eighty(80, 'b');
    // 78 letters and a space fill the 79 places kept before the ellipsis; the space is dropped at
    // the cut, so 78 letters remain.
    const QString spaceAt79 = QString(78, 'c') + "  tail of the title that is cut";
    // Up to 80 characters stay as they are; longer titles are cut to 79 and an ellipsis. Three
    // spaces and four both come out as two, as when each pair turns into one in a single pass: 2+1
    // gives 1+1, and 2+2 gives 1+1.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"Weekly: Team/Sync\nNotes", "Weekly - Team-Sync Notes"},
        {"a   b", "a  b"},
        {"a    b", "a  b"},
        {" .Standup. ", "Standup"},
        {"\t..  . ", std::nullopt},
        {"", std::nullopt},
        {"a\r\nb\u2028c", "a b c"},
        {eighty, eighty},
        {hundred, QString(79, 'a') + QChar(0x2026)},
        {spaceAt79, QString(78, 'c') + QChar(0x2026)},
        {QString(81, 'd') + "...", QString(79, 'd') + QChar(0x2026)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DetectedMeeting::fileSafe(text), expected) << text.toStdString();
}

TEST(MeetingApp, AppOfAProcessByIdsThenExecutable)
{
    struct Case {
        QString bundleID;
        QString responsibleBundleID;
        QString executablePath;
        std::optional<QString> app;
    };
    // Ids are compared with their case, and a longer id such as com.slack.Slack.Beta still matches
    // its app. Of a path the last component counts, so zoomer doesn't match, and the trailing
    // slash of /usr/bin/slack/ leaves no name to compare.
    const Case cases[] = {
        {"com.microsoft.teams2", "", "", "teams"},
        {"", "com.apple.Safari", "", "safari"},
        {"com.Microsoft.Teams", "", "", std::nullopt},
        {"", "", "", std::nullopt},
        {"", "", "/opt/zoom/zoom", "zoom"},
        {"", "", "/usr/lib/chromium/chromium", "chrome"},
        {"", "", "/opt/google/chrome/chrome", "chrome"},
        {"", "", "/usr/bin/zoomer", std::nullopt},
        {"", "", "/usr/bin/teams-for-linux", "teams"},
        {"", "", "/usr/bin/slack/", std::nullopt},
        {"us.zoom.Zoom", "", "", "zoom"},
        {"com.slack.Slack.Beta", "", "", "slack"},
        {"org.chromium.Chromium", "", "", "chrome"},
        // The table's order decides: the responsible app's id matches Teams first.
        {"us.zoom.xos", "com.microsoft.teams", "", "teams"},
        // An id match of an earlier app wins over the executable of a later one.
        {"com.microsoft.teams", "", "/usr/bin/zoom", "teams"},
        {"net.whatsapp.WhatsApp", "", "/usr/bin/chrome", "whatsapp"},
    };
    for (const Case& c : cases) {
        AudioProcessInfo process;
        process.bundleID = c.bundleID;
        process.responsibleBundleID = c.responsibleBundleID;
        process.executablePath = c.executablePath;
        process.responsiblePath = c.executablePath;
        const std::optional<MeetingApp> app = MeetingApp::app(process);
        EXPECT_EQ(app ? std::optional(app->id) : std::nullopt, c.app)
            << c.bundleID.toStdString() << " " << c.responsibleBundleID.toStdString() << " "
            << c.executablePath.toStdString();
    }
}
