#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Support/HeldStep.h"
#include "Support/SpinUntil.h"
#include "UI/ActivityLogViewModel.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace pm;

namespace {

constexpr char kService[] = "org.freedesktop.FileManager1";
constexpr char kPath[] = "/org/freedesktop/FileManager1";

// The desktop's file manager as far as ShowItems goes; answers on a thread of its own, since
// the program waits for its answer on the main thread.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Empties the list under the lock, so the member's own destructor has no names left to free
    // outside it.
    ~StandInFileManager() override
    {
        const std::lock_guard lock(m_mutex);
        m_shown.clear();
    }
    // Called on the test's thread while the slot may be adding names on the other, hence a copy
    // made under the lock.
    QStringList shown() const
    {
        const std::lock_guard lock(m_mutex);
        return m_shown;
    }

public Q_SLOTS:
    // Qt picks the slot by name and argument types, so the unused second string must stay in the
    // signature.
    void ShowItems(const QStringList& uris, const QString&)
    {
        const std::lock_guard lock(m_mutex);
        m_shown += uris;
    }

private:
    // The C++ library's mutex, which the race checker follows: the names are made on the bus's
    // thread and freed on the test's, under it.
    mutable std::mutex m_mutex;
    QStringList m_shown;
};

// What QDesktopServices was asked to open.
class OpenedURLs : public QObject {
    Q_OBJECT

public:
    // The handler applies to the whole process and to file URLs only. Its slot is looked up by
    // name at run time, so renaming "open" must be done here too.
    OpenedURLs() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Without this, QDesktopServices would keep pointing at a destroyed object.
    ~OpenedURLs() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url.toString()); }
};

// A session bus of the test's own, made the process's session bus before anything uses it,
// and stopped by its process when the test ends.
class PrivateBus {
public:
    // Leaves the address empty when the daemon can't be started or exits without printing one;
    // SetUp turns that into a failure.
    PrivateBus()
    {
        // Without forking, the daemon stays this QProcess's child, so the destructor can stop it.
        // The address is printed to descriptor 1, its standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted())
            return;
        QByteArray line;
        // Output may arrive in pieces, so it is gathered until the line is complete. The state
        // check ends the wait early if the daemon has died.
        test::spinUntil([&] {
            line += m_daemon.readAllStandardOutput();
            return line.contains('\n') || m_daemon.state() != QProcess::Running;
        });
        m_address = QString::fromUtf8(line.trimmed());
        // Qt reads this variable when it first connects to the session bus and then keeps that
        // connection, so setting it later would have no effect.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~PrivateBus()
    {
        // Asks the daemon to end and waits, so that the QProcess isn't destroyed while it runs.
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

class ActivityLogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus().address().isEmpty()) << "dbus-daemon gave no address";
        thread.start();
        // Moved before it is registered, so that no call can be delivered on the main thread,
        // which may be blocked waiting for the answer.
        fileManager.moveToThread(&thread);
        ASSERT_TRUE(connection.registerObject(QString::fromLatin1(kPath), &fileManager,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService(QString::fromLatin1(kService)));
        // The program's own connection must be the private bus, where the stand-in answers.
        ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(kService)));
    }
    void TearDown() override
    {
        connection.unregisterService(QString::fromLatin1(kService));
        connection.unregisterObject(QString::fromLatin1(kPath));
        // Connections are kept by name, so this one must be dropped for the next test to get a new
        // one under the same name.
        QDBusConnection::disconnectFromBus(connection.name());
        thread.quit();
        thread.wait();
    }

    QString logs() const { return folder.path() + "/Logs"; }
    static QString uri(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

    // One bus for the suite, while the application exists.
    static void SetUpTestSuite() { s_bus = std::make_unique<PrivateBus>(); }
    static void TearDownTestSuite() { s_bus.reset(); }
    static PrivateBus& bus() { return *s_bus; }
    static inline std::unique_ptr<PrivateBus> s_bus;

    QTemporaryDir folder;
    QThread thread;
    StandInFileManager fileManager;
    // A second connection, apart from the program's own, so that calls really travel over the bus.
    // It is made during construction, before SetUp runs.
    QDBusConnection connection = QDBusConnection::connectToBus(bus().address(), QStringLiteral("file-manager"));
    OpenedURLs opened;
};

ActivityEntry loggedEntry(const QString& message)
{
    return ActivityEntry::make(ActivityEntry::Level::info, ActivityEntry::Category::app, message);
}

} // namespace

TEST_F(ActivityLogFileTest, ShowsTheNewestFileWrittenSoFarElseOpensTheFolderItMakes)
{
    // "shown" lists file names expected at the file manager. "opened" lists suffixes to the
    // folder's address: one empty string means the folder itself was opened once, an empty list
    // that nothing was.
    const struct {
        const char* what;
        bool current;
        bool previous;
        bool recordsFirst;
        QStringList shown;
        QStringList opened;
    } cases[] = {
        {"the current file", true, true, false, {"activity.jsonl"}, {}},
        {"the previous file alone", false, true, false, {"activity.1.jsonl"}, {}},
        {"an entry still on its way", false, false, true, {"activity.jsonl"}, {}},
        {"no file yet", false, false, false, {}, {""}},
    };
    for (const auto& test : cases) {
        // The cases share one folder, so files of the case before would change which one is found.
        // It also leaves the last case to make the folder anew.
        QDir(logs()).removeRecursively();
        const auto store = std::make_shared<ActivityStore>(logs());
        // The previous file is written first, which makes the current one the newer when both
        // exist.
        for (const auto& [exists, name] : {std::pair{test.previous, store->previousFilePath()},
                                           std::pair{test.current, store->currentFilePath()}}) {
            if (!exists)
                continue;
            QDir().mkpath(logs());
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ActivityLog log(store, 10, 10, false);
        ASSERT_TRUE(test::spinUntil([&] { return log.hasLoadedHistory(); }));
        ActivityLogViewModel model(log);
        if (test.recordsFirst)
            log.record(loggedEntry("Written before it is shown"));
        const QStringList before = fileManager.shown();
        opened.urls.clear();
        model.showLogFile();
        // Either outcome ends the wait and both lists are compared afterwards, so taking the wrong
        // route fails with a difference instead of running on.
        ASSERT_TRUE(test::spinUntil([&] { return fileManager.shown().size() > before.size() || !opened.urls.isEmpty(); }))
            << test.what;
        QStringList shown = fileManager.shown().mid(before.size());
        QStringList expected;
        for (const QString& name : test.shown)
            expected.append(uri(logs() + "/" + name));
        EXPECT_EQ(shown, expected) << test.what;
        QStringList folders;
        for (const QString& suffix : test.opened)
            folders.append(uri(logs()) + suffix);
        EXPECT_EQ(opened.urls, folders) << test.what;
        EXPECT_TRUE(QFileInfo(logs()).isDir()) << test.what;
    }
}

// Showing the file while an entry is still being written doesn't hold the window up: the wait
// for the write is a worker's.
TEST_F(ActivityLogFileTest, TheWaitForTheLogsWritesIsNotTheWindows)
{
    // Shared with the write function, which may hold on to it for as long as the store lives.
    auto held = std::make_shared<test::HeldStep>();
    // The replaced write stops at the held step and, once let go, does the real write and returns
    // its result.
    const auto store = std::make_shared<ActivityStore>(logs(), ActivityStore::kDefaultMaxFileSize,
                                                       [held](int fd, const char* bytes, qint64 size) {
                                                           held->hold();
                                                           return qint64(::write(fd, bytes, size_t(size)));
                                                       });
    ActivityLog log(store, 10, 10, false);
    ASSERT_TRUE(test::spinUntil([&] { return log.hasLoadedHistory(); }));
    ActivityLogViewModel model(log);
    log.record(loggedEntry("Still being written"));
    // The write must have begun, or showing the file might find nothing to wait for and the test
    // would prove nothing.
    ASSERT_TRUE(test::spinUntil([&] { return held->started(); }));

    // Were the window to wait, only this would end the wait, and say so.
    std::promise<void> returned;
    std::atomic<bool> letGoByWatch = false;
    // If showLogFile returns, the promise ends this wait at once and the flag stays false. If it
    // blocks, the write is let go after 20 seconds, so the test fails instead of hanging.
    std::thread watch([&held, &letGoByWatch, ended = returned.get_future()] {
        if (ended.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            letGoByWatch = true;
            held->letGo();
        }
    });
    const QStringList before = fileManager.shown();
    model.showLogFile();
    returned.set_value();
    // Joined before the flag is read, and before the locals it refers to go away.
    watch.join();
    EXPECT_FALSE(letGoByWatch) << "the window waited for the write";
    // Lets events already queued on the main thread run, so that a request made too early has a
    // chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(fileManager.shown(), before) << "shown before the entry was written";
    held->letGo();
    ASSERT_TRUE(test::spinUntil([&] { return fileManager.shown().size() > before.size(); }));
    // Exactly one name, so the file is neither lost nor shown twice after the wait.
    EXPECT_EQ(fileManager.shown().mid(before.size()), QStringList{uri(store->currentFilePath())});
}

TEST_F(ActivityLogFileTest, WithoutAFileManagerOnTheBusTheFolderOpens)
{
    // Gives up the bus name only: the object stays registered, but a call addressed to the name no
    // longer finds it.
    connection.unregisterService(QString::fromLatin1(kService));
    const auto store = std::make_shared<ActivityStore>(logs());
    ActivityLog log(store, 10, 10, false);
    log.record(loggedEntry("On disk"));
    ActivityLogViewModel model(log);
    model.showLogFile();
    ASSERT_TRUE(test::spinUntil([&] { return !opened.urls.isEmpty(); }));
    EXPECT_TRUE(fileManager.shown().isEmpty());
    // The folder opens although an entry was recorded, so here the reason is the absent file
    // manager and not an absent file.
    EXPECT_EQ(opened.urls, QStringList{uri(logs())});
}

#include "ActivityLogFileTest.moc"
