// The built program itself: one copy per user, the hand-over from a later launch, SIGTERM and
// the self-check argument, each run offscreen over folders of its own.

#include "Support/BuiltProgram.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::Copy;
using test::Home;
using test::kPatienceMs;

// Four launches share one home. The first becomes the running copy; the second hands it a link and
// the third, with no arguments, hands it a plain activation, and both exit with 0. The first is
// then killed, so that a further launch has to become the running copy and take hand-overs itself.
TEST(AppProcess, ALaterLaunchHandsOverToTheRunningCopy)
{
    Home home;
    Copy first(home);
    // The next launch has to wait for this line. Started sooner, it could become the running copy
    // itself instead of handing over.
    ASSERT_TRUE(first.says("launched")) << first.said().toStdString();

    Copy second(home, {"parleyminder://settings/models"});
    EXPECT_EQ(second.finish(), 0) << second.said().toStdString();
    EXPECT_TRUE(first.says(R"(received QList("parleyminder://settings/models"))"));

    // Without an argument there is no link to pass on, so the running copy is told to activate
    // instead.
    Copy bare(home);
    EXPECT_EQ(bare.finish(), 0);
    EXPECT_TRUE(first.says("received activate"));
    EXPECT_FALSE(bare.said().contains("launched")) << "a later launch never starts the application";

    // SIGKILL can't be caught, so the copy gets no chance to clean up after itself. The next
    // launch finds the home as a crash would leave it.
    first.signal(SIGKILL);
    EXPECT_EQ(first.finish(), -1);
    Copy next(home);
    ASSERT_TRUE(next.says("launched")) << "the lock of a copy that died is taken over";
    // Launching is not enough: the copy that took over must also receive links, so one more
    // hand-over is made to it.
    Copy handed(home, {"parleyminder://account"});
    EXPECT_EQ(handed.finish(), 0);
    EXPECT_TRUE(next.says(R"(received QList("parleyminder://account"))"));
}

// SIGTERM must lead to an ordinary exit with 0, not to death by the signal. The activity must be
// on disk by then, and the socket must be gone from the runtime folder.
TEST(AppProcess, SIGTERMQuitsInOrderAfterSavingTheActivity)
{
    Home home;
    Copy copy(home);
    ASSERT_TRUE(copy.says("launched"));
    copy.signal(SIGTERM);
    EXPECT_EQ(copy.finish(), 0) << copy.said().toStdString();
    EXPECT_TRUE(home.activity().contains("started, waiting for calls"));
    EXPECT_FALSE(QFile::exists(home.environment().value("XDG_RUNTIME_DIR") + "/parleyminder.socket"));
}

TEST(AppProcess, TheSelfCheckArgumentRunsOnlyTheChecks)
{
    // The argument counts wherever it stands: alone, after a link, or before another argument.
    const QList<QStringList> selfChecks = {{"--self-test"}, {"parleyminder://x", "--self-test"},
                                           {"--self-test", "--suite"}};
    for (const QStringList& arguments : selfChecks) {
        // A new home for each run, so that nothing an earlier run left behind can decide the
        // outcome.
        Home home;
        // An ordinary launch turns this folder into data/Parleyminder, as the end of the test
        // shows. If it is still here after the run, the self-check stopped short of that step.
        QDir().mkpath(home.path("data/Murmurcastle/Sessions"));
        Copy copy(home, arguments);
        EXPECT_EQ(copy.finish(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(QDir(home.path("data/Murmurcastle")).exists()) << "no folder moves";
        EXPECT_FALSE(copy.said().contains("launched"));
    }

    Home home;
    QDir().mkpath(home.path("data/Murmurcastle/Sessions"));
    // The argument must match as a whole. With one letter more it is an ordinary launch, and the
    // Sessions folder turns up under data/Parleyminder.
    Copy copy(home, {"--self-testx"});
    ASSERT_TRUE(copy.says("launched")) << "an argument that only begins like it launches the application";
    EXPECT_TRUE(QDir(home.path("data/Parleyminder/Sessions")).exists());
    copy.signal(SIGTERM);
    EXPECT_EQ(copy.finish(), 0);
}

// The tab the copies of the home store for Settings.
QString storedSettingsTab(const Home& home)
{
    // The result of open() isn't checked. A file that doesn't exist yet, or can't be parsed, gives
    // an empty string, which the polling below takes as not stored yet.
    QFile file(home.path("config/Parleyminder/com.northwick.parleyminder.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value("settingsTab").toString();
}

// Whether the copies' store comes to hold the tab: it is written once the turn that chose it ends.
bool storesSettingsTab(const Home& home, const QString& tab)
{
    // The file is read before the deadline is looked at, so a tab that is already stored returns
    // at once. Otherwise it is read again every 2 ms for up to 20 seconds.
    const QDeadlineTimer deadline(20000);
    while (storedSettingsTab(home) != tab) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The text a copy prints when it opens Settings, closing quote included, so that one tab's name
// can't match the beginning of a longer one.
QString opensSettingsOn(const QString& tab)
{
    return QStringLiteral(R"(opens settings on "%1")").arg(tab);
}

// Links reach one running copy from its own launch and from later ones. For each launch the test
// compares the tabs opened, their order and the tab that ends up in the store.
TEST(AppProcess, ALaterLaunchsLinksReachTheRunningCopyInOrder)
{
    Home home;
    Copy first(home, {"parleyminder://settings/general"});
    ASSERT_TRUE(first.says(opensSettingsOn("general"))) << "a link given at launch is opened " << first.said().toStdString();

    Copy second(home, {"parleyminder://settings/transcription"});
    EXPECT_EQ(second.finish(), 0) << second.said().toStdString();
    ASSERT_TRUE(first.says(opensSettingsOn("transcription")));
    // The printed line comes before the write to the store, so the file is polled rather than read
    // once.
    EXPECT_TRUE(storesSettingsTab(home, "transcription")) << storedSettingsTab(home).toStdString();

    // An unknown tab and a link with no tab both open "models". Two links in one launch open in
    // the order given. In the last case the capitalised scheme and the https address open nothing,
    // which leaves only "transcription".
    const struct {
        QStringList urls;
        QStringList opened;
    } cases[] = {
        {{"parleyminder://settings/bogus"}, {"models"}},
        {{"parleyminder://settings"}, {"models"}},
        {{"parleyminder://settings/permissions", "parleyminder://settings/claude"}, {"permissions", "claude"}},
        {{"Parleyminder://settings/general", "https://example.org", "parleyminder://settings/transcription"},
         {"transcription"}},
    };
    for (const auto& test : cases) {
        // Only output after this point counts. The first two cases both expect "models", so
        // without the offset the second would be satisfied by the line the first one caused.
        const qsizetype before = first.said().size();
        Copy later(home, test.urls);
        EXPECT_EQ(later.finish(), 0);
        // Waiting for each expected line comes first, since the later launch can exit before the
        // running copy has opened its links.
        for (const QString& tab : test.opened)
            ASSERT_TRUE(first.says(opensSettingsOn(tab), before)) << test.urls.join(' ').toStdString();
        // The waiting above proves that the expected tabs opened, but not that they were the only
        // ones or came in order. Collecting every opening since the offset shows both.
        const QString handled = first.said().mid(before);
        QStringList opened;
        static const QRegularExpression opening(R"re(opens settings on "(\w+)")re");
        for (QRegularExpressionMatchIterator matches = opening.globalMatch(handled); matches.hasNext();)
            opened.append(matches.next().captured(1));
        EXPECT_EQ(opened, test.opened) << test.urls.join(' ').toStdString();
        // With several links the last one decides what is stored: "permissions" then "claude"
        // leaves "claude".
        EXPECT_TRUE(storesSettingsTab(home, test.opened.last())) << storedSettingsTab(home).toStdString();
    }
    // The one "general" comes from the link given at launch. A second would mean that link was
    // opened again, or that the capitalised one was accepted.
    EXPECT_EQ(first.said().count(opensSettingsOn("general")), 1) << "each link opens Settings once";
}

// The test speaks to the socket directly, because it needs bytes that a real launch wouldn't send.
// The running copy must drop that connection and go on serving later launches.
TEST(AppProcess, AMalformedHandOverIsRefusedAndTheNextLinkOpens)
{
    Home home;
    Copy first(home);
    ASSERT_TRUE(first.says("launched"));

    // A frame whose last address ends inside a UTF-8 sequence.
    const QByteArray text = "open\nparleyminder://settings/general\xe5";
    QLocalSocket socket;
    socket.connectToServer(home.environment().value("XDG_RUNTIME_DIR") + "/parleyminder.socket");
    ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
    // The frame is a four-byte length with the highest byte first, then the text. The text is 37
    // bytes long, so three zero bytes and one byte of 37 are enough; a text over 255 bytes would
    // not fit this shortcut.
    socket.write(QByteArray::fromHex("000000") + char(text.size()) + text);
    // The test never closes its end, so a disconnect here comes from the running copy.
    ASSERT_TRUE(socket.waitForDisconnected(kPatienceMs));
    EXPECT_TRUE(first.says("refused a message of"));

    Copy later(home, {"parleyminder://settings/transcription"});
    EXPECT_EQ(later.finish(), 0) << later.said().toStdString();
    EXPECT_TRUE(first.says(opensSettingsOn("transcription")));
    // Without the stray last byte the address would be a valid link to "general". The frame is
    // refused as a whole rather than cut back to its readable part.
    EXPECT_FALSE(first.said().contains(opensSettingsOn("general"))) << "the refused frame opened nothing";
}

// The first line of the lock file: the holder's process.
QString lockHolder(const Home& home)
{
    QFile lock(home.environment().value("XDG_RUNTIME_DIR") + "/parleyminder.lock");
    lock.open(QIODevice::ReadOnly);
    return QString::fromUtf8(lock.readLine()).trimmed();
}

// The program is copied into a folder of its own and started through a link in another one. It
// must look for libexec/parleyminder beside the real file, not beside the link, and become that
// application.
TEST(AppProcess, TheProgramBecomesTheApplicationBesideItsRealPath)
{
    Home home;
    const QString builds = home.path("My Builds");
    const QString application = builds + "/libexec/parleyminder";
    ASSERT_TRUE(QDir().mkpath(builds + "/libexec"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PM_PARLEYMINDER_PROGRAM), builds + "/parleyminder"));
    // Started through a link elsewhere, as the desktop entry's link in ~/.local/bin starts it.
    const QString link = home.path("bin/parleyminder");
    ASSERT_TRUE(QDir().mkpath(home.path("bin")));
    ASSERT_TRUE(QFile::link(builds + "/parleyminder", link));

    const struct {
        bool copied;
        QFileDevice::Permissions permissions;
        QString error;
    } failures[] = {
        {false, {}, "No such file or directory"},
        {true, QFileDevice::ReadOwner | QFileDevice::WriteOwner, "Permission denied"},
    };
    // The order of the cases matters: the first runs before the application exists, and the second
    // puts it there without the right to execute it. That copy stays for the rest of the test.
    for (const auto& test : failures) {
        if (test.copied) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(PM_PARLEYMINDER_APPLICATION), application));
            ASSERT_TRUE(QFile::setPermissions(application, test.permissions));
        }
        Copy failed(home, {"parleyminder://settings/models"}, link);
        EXPECT_EQ(failed.finish(), 1);
        // The whole output is compared, so nothing else may be printed. The path named is the one
        // beside the real program, although the launch went through the link.
        EXPECT_EQ(failed.said(), QStringLiteral("parleyminder: can't start %1: %2\n").arg(application, test.error));
        EXPECT_FALSE(QFile::exists(home.environment().value("XDG_RUNTIME_DIR") + "/parleyminder.lock"))
            << "the lock is left to the application";
    }

    // With the built application's own permissions back, the same link now has to work.
    ASSERT_TRUE(QFile::setPermissions(application, QFile::permissions(QStringLiteral(PM_PARLEYMINDER_APPLICATION))));
    Copy linked(home, {"parleyminder://settings/general"}, link);
    ASSERT_TRUE(linked.says(opensSettingsOn("general"))) << linked.said().toStdString();
    // The lock names the process the test started, so the application replaced the program rather
    // than running as its child. That is why the SIGTERM sent below reaches the application
    // itself.
    EXPECT_EQ(lockHolder(home), QString::number(linked.pid())) << "the application runs in the program's process";
    Copy later(home, {"parleyminder://settings/models"}, link);
    EXPECT_EQ(later.finish(), 0) << later.said().toStdString();
    EXPECT_TRUE(linked.says(opensSettingsOn("models")));
    linked.signal(SIGTERM);
    EXPECT_EQ(linked.finish(), 0);
}

// Follows a link the whole way: the entry is valid, the script installs it, the desktop names it
// as the handler, and xdg-open starts a copy that hands the link to the one already running.
TEST(AppProcess, TheDesktopEntryMakesTheCopyTheHandlerOfItsLinks)
{
    Home home;
    const QString entry = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../Resources/parleyminder.desktop");
    QProcess validate;
    validate.start("desktop-file-validate", {entry});
    // This also fails if the tool isn't installed, since a process that never started can't be
    // waited for.
    ASSERT_TRUE(validate.waitForFinished(kPatienceMs));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    // A build in a folder whose name has a space: the entry must still start it.
    const QString builds = home.path("My Builds");
    ASSERT_TRUE(QDir().mkpath(builds));
    const QString program = builds + "/parleyminder";
    ASSERT_TRUE(QFile::copy(QStringLiteral(PM_PARLEYMINDER_PROGRAM), program));
    ASSERT_TRUE(QDir().mkpath(builds + "/libexec"));
    // The program starts the application from libexec beside itself, so both have to be copied.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PM_PARLEYMINDER_APPLICATION), builds + "/libexec/parleyminder"));

    QProcessEnvironment environment = home.environment();
    QProcess install;
    install.setProcessEnvironment(environment);
    // The script runs in the home's environment, so the entry lands in the test's own data folder
    // and not in the user's.
    install.start(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../scripts/install-desktop-entry.sh"), {program});
    ASSERT_TRUE(install.waitForFinished(kPatienceMs));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    // The installed entry is validated as well as the source, because it is the one the desktop
    // reads.
    validate.start("desktop-file-validate", {home.path("data/applications/parleyminder.desktop")});
    ASSERT_TRUE(validate.waitForFinished(kPatienceMs));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    QProcess query;
    query.setProcessEnvironment(environment);
    query.start("xdg-mime", {"query", "default", "x-scheme-handler/parleyminder"});
    ASSERT_TRUE(query.waitForFinished(kPatienceMs));
    EXPECT_EQ(QString::fromUtf8(query.readAllStandardOutput()).trimmed(), "parleyminder.desktop");

    Copy running(home);
    ASSERT_TRUE(running.says("launched"));
    // xdg-open looks for a link's handler only in a graphical session; the copy it starts
    // hands over before it would open the display.
    environment.insert("DISPLAY", ":999");
    QProcess open;
    open.setProcessEnvironment(environment);
    open.start("xdg-open", {"parleyminder://settings/models"});
    ASSERT_TRUE(open.waitForFinished(kPatienceMs));
    EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    EXPECT_TRUE(running.says(opensSettingsOn("models")));
}

} // namespace
} // namespace pm
