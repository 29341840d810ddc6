#include "CopiedProgram.h"
#include "Detection/BrowserTabs.h"
#include "Support/ManualCountdowns.h"
#include "Support/QtPrinters.h"
#include "Support/SNSSWriter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::CopiedProgram;
using test::SNSSWriter;

constexpr int kDeadlineMs = 60000;

SNSSWriter oneTab(const QByteArray& url)
{
    SNSSWriter session;
    session.setTabWindow(1, 1).updateTabNavigation(1, 0, url);
    return session;
}

class BrowserTabsTest : public testing::Test {
protected:
    // Writes a session file below $XDG_CONFIG_HOME, modified the given seconds ago.
    static void writeSession(const QString& relativePath, const QByteArray& bytes, int ageSeconds = 0)
    {
        const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/') + relativePath;
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    }

    struct Answer {
        int calls = 0;
        std::optional<QStringList> urls;
    };

    // Asks, then turns the event loop until the answer came (or the deadline passed).
    Answer ask(const MeetingApp& app)
    {
        Answer answer;
        QEventLoop loop;
        m_tabs.urls(app, 120, [&](std::optional<QStringList> urls) {
            ++answer.calls;
            answer.urls = std::move(urls);
            loop.quit();
        });
        if (answer.calls == 0) {
            QTimer::singleShot(kDeadlineMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return answer;
    }

    const MeetingApp m_chrome = *MeetingApp::app("chrome");
    test::ManualCountdowns m_countdowns;
    BrowserTabs m_tabs{m_countdowns.start()};
};

TEST_F(BrowserTabsTest, ReadsTheNewestSessionOfEveryProfileWhileChromeRuns)
{
    const CopiedProgram chrome("/bin/sleep", "chrome", {"60"});
    ASSERT_TRUE(chrome.isRunning());
    SNSSWriter meet;
    meet.setTabWindow(1, 1)
        .updateTabNavigation(1, 0, "https://example.com/")
        .updateTabNavigation(1, 1, "https://meet.google.com/abc-defg-hij")
        .setSelectedNavigationIndex(1, 1)
        .setTabWindow(1, 2)
        .setTabIndexInWindow(2, 1)
        .updateTabNavigation(2, 0, "https://teams.microsoft.com/l/x")
        .tabClosed(2);
    writeSession("google-chrome/Default/Sessions/Session_13350000000000002", meet.bytes());
    writeSession("google-chrome/Default/Sessions/Session_13350000000000001", oneTab("https://older/").bytes(), 600);
    writeSession("google-chrome/Default/Sessions/Tabs_13350000000000003", oneTab("https://tabs/").bytes());
    writeSession("google-chrome/Profile 10/Sessions/Session_1", oneTab("https://ten/").bytes());
    writeSession("google-chrome/Profile 2/Sessions/Session_1", oneTab("https://two/").bytes());
    writeSession("google-chrome/Profile 3/Sessions/Session_1", QByteArray(100, 'r'));
    writeSession("google-chrome/System Profile/Sessions/Session_1", oneTab("https://system/").bytes());
    writeSession("chromium/Default/Sessions/Session_1", oneTab("https://chromium/").bytes());

    const Answer answer = ask(m_chrome);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.urls, (QStringList{"https://meet.google.com/abc-defg-hij", "https://two/", "https://ten/",
                                        "https://chromium/"}));
}

TEST_F(BrowserTabsTest, NothingWithoutAReadableSession)
{
    const CopiedProgram chrome("/bin/sleep", "chrome", {"60"});
    ASSERT_TRUE(chrome.isRunning());
    EXPECT_EQ(ask(m_chrome).urls, std::nullopt);

    writeSession("google-chrome/Default/Sessions/Session_1", QByteArray(100, 'r'));
    EXPECT_EQ(ask(m_chrome).urls, std::nullopt);

    writeSession("chromium/Default/Sessions/Session_1", SNSSWriter().bytes());
    EXPECT_EQ(ask(m_chrome).urls, QStringList());
}

TEST_F(BrowserTabsTest, NothingAtOnceForAnotherAppOrABrowserThatIsNotRunning)
{
    writeSession("google-chrome/Default/Sessions/Session_1", oneTab("https://x/").bytes());
    // An executable name no process on this machine has.
    MeetingApp notRunning = m_chrome;
    notRunning.executables = {"chrome-" + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    for (const MeetingApp& app : {notRunning, *MeetingApp::app("safari"), *MeetingApp::app("zoom")}) {
        int calls = 0;
        std::optional<QStringList> urls{QStringList{"unset"}};
        m_tabs.urls(app, 120, [&](std::optional<QStringList> answer) {
            ++calls;
            urls = std::move(answer);
        });
        EXPECT_EQ(calls, 1) << app.id.toStdString();
        EXPECT_EQ(urls, std::nullopt) << app.id.toStdString();
    }
    EXPECT_TRUE(m_countdowns.pendingDelays().isEmpty());
}

TEST_F(BrowserTabsTest, PastTheTimeoutNothingAndTheLateTabsAreDropped)
{
    const CopiedProgram chrome("/bin/sleep", "chrome", {"60"});
    ASSERT_TRUE(chrome.isRunning());
    writeSession("google-chrome/Default/Sessions/Session_1", oneTab("https://x/").bytes());

    int calls = 0;
    std::optional<QStringList> urls{QStringList{"unset"}};
    m_tabs.urls(m_chrome, 120, [&](std::optional<QStringList> answer) {
        ++calls;
        urls = std::move(answer);
    });
    EXPECT_EQ(m_countdowns.pendingDelays(), QList<double>{120});
    m_countdowns.advance(119.9);
    EXPECT_EQ(calls, 0);
    m_countdowns.advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(urls, std::nullopt);

    // A later request is answered after the first one's reading handed back what it read.
    EXPECT_EQ(ask(m_chrome).urls, QStringList{"https://x/"});
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace pm
