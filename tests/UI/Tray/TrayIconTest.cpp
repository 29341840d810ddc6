// The tray item as a tray host sees it: registered with a stand-in StatusNotifierWatcher on
// the harness's session bus, its tooltip read over D-Bus. Runs under scripts/tray-harness.sh;
// each suite is a process of its own, as Qt decides once per process whether a host exists.

#include "UI/ShellRig.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"
#include "UI/MenuBarContent.h"
#include "UI/TrayIcon.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QLocale>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

namespace pm {
namespace {

// The class below repeats this name as a literal, since Q_CLASSINFO is read by moc and takes
// string literals.
constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";

// A tray host's watcher that only notes the items that register. It lives on a thread of its
// own, so that the item's blocking calls to it are answered while the main thread waits.
class StandInWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    // A tray client can take false to mean that nobody would show its item.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        // The tests read the list on the main thread while registrations arrive on the watcher's
        // thread; the lock covers the copy that is returned.
        QMutexLocker lock(&m_mutex);
        return m_items;
    }

    // Empties the list, so that a later entry can only come from a new registration.
    void forget()
    {
        QMutexLocker lock(&m_mutex);
        m_items.clear();
    }

public Q_SLOTS:
    // The name and the argument belong to the D-Bus interface, so they can't be changed freely.
    // Being a public slot, it is exported with the object and runs on the thread the watcher lives
    // on.
    void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&m_mutex);
        m_items.append(service);
    }
    // Present because the interface has it; there is nothing to note, as a host is always
    // reported.
    void RegisterStatusNotifierHost(const QString&) {}

private:
    // Mutable, so that the const items() can lock it.
    mutable QMutex m_mutex;
    QStringList m_items;
};

// Runs the watcher on its own thread and its own bus connection for as long as the object lives.
// Tests check isRegistered() before they build a tray icon, since taking the name can fail.
class TrayHost {
public:
    TrayHost()
    {
        m_thread.start();
        // Moved before it is registered, so that no call is ever delivered to it on the main
        // thread.
        m_watcher.moveToThread(&m_thread);
        // The object is exported before the name is claimed: whoever sees the name can already
        // call it. If the export fails, the name is not asked for.
        m_registered = m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
                                            QDBusConnection::ExportAllContents) &&
                       m_bus.registerService(QString::fromLatin1(kWatcherService));
    }
    ~TrayHost()
    {
        // Undone in the reverse order: the name goes first, so that clients stop finding a watcher
        // that is about to vanish.
        m_bus.unregisterService(QString::fromLatin1(kWatcherService));
        m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(m_bus.name());
        m_thread.quit();
        // Destroying a QThread that still runs is fatal in Qt, so the destructor waits for it to
        // end.
        m_thread.wait();
    }

    bool isRegistered() const { return m_registered; }
    QStringList items() const { return m_watcher.items(); }
    void forget() { m_watcher.forget(); }

private:
    QThread m_thread;
    StandInWatcher m_watcher;
    // A private connection, apart from the shared session bus connection that toolTipTitle() uses.
    QDBusConnection m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));
    bool m_registered = false;
};

// The title of the item's ToolTip property, (s a(iiay) s s): icon name, pixmaps, title, text.
// The item answers on this thread, so the call must not block it.
QString toolTipTitle(const QString& item)
{
    QDBusMessage get = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(get);
    // Keeps the event loop running until the reply is in, so that the item can answer.
    test::spinUntil([&pending] { return pending.isFinished(); });
    const QDBusMessage reply = pending.reply();
    // An error reply gives an empty title. The test of the setting relies on this to see that the
    // item has left the bus.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps its result in a variant, and the structure inside arrives as a QDBusArgument that
    // has to be unpacked by hand.
    const QDBusArgument tooltip =
        reply.arguments().first().value<QDBusVariant>().variant().value<QDBusArgument>();
    QString iconName;
    QString title;
    tooltip.beginStructure();
    tooltip >> iconName;
    tooltip.beginArray();
    // The pixmaps are not used but must be read through: the argument is read in sequence, and the
    // title comes after them.
    while (!tooltip.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        tooltip.beginStructure();
        tooltip >> width >> height >> pixels;
        tooltip.endStructure();
    }
    tooltip.endArray();
    tooltip >> title;
    return title;
}

// The order of the members matters: the item is built with the content, and both with the model of
// the base class, which is constructed first.
struct TrayRig : test::ShellRig {
    MenuBarContent content{model(), *commands, {}};
    TrayIcon item{model(), content, {}};
};

bool skipped()
{
    return !qEnvironmentVariableIsSet("PM_TRAY_HARNESS");
}

TEST(TrayIcon, RegistersWithTheTrayHostAndItsTooltipFollowsTheRecorder)
{
    if (skipped())
        GTEST_SKIP() << "needs scripts/tray-harness.sh " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    // Comes before the rig, so that the watcher is on the bus when the tray icon is created.
    TrayHost host;
    ASSERT_TRUE(host.isRegistered()) << "the stand-in watcher took its name";
    TrayRig rig;
    ASSERT_TRUE(test::spinUntil([&host] { return !host.items().isEmpty(); })) << "the item registered";
    // The registered string is the bus name that the tooltip is then asked of.
    const QString item = host.items().first();
    EXPECT_EQ(toolTipTitle(item), "Parleyminder: Waiting for a call");

    const QDateTime since = QDateTime::currentDateTimeUtc();
    rig.states().recorder.setState(AppModel::RecorderState::recording(since));
    // Built with the local time zone and the current locale, as the time in the tooltip depends on
    // both.
    const QString recording =
        "Parleyminder: Recording since " + QLocale().toString(since.toLocalTime().time(), QLocale::ShortFormat);
    // The tooltip follows the model with a delay, so it is asked for again until it matches or the
    // wait ends.
    EXPECT_TRUE(test::spinUntil([&] { return toolTipTitle(item) == recording; })) << toolTipTitle(item).toStdString();

    rig.item.applicationLaunched();
    EXPECT_FALSE(rig.model().isPanelVisible()) << "with a tray host the launch shows no window";
}

TEST(TrayIcon, IsShownOnlyWhileTheSettingIsOn)
{
    if (skipped())
        GTEST_SKIP() << "needs scripts/tray-harness.sh " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    TrayHost host;
    ASSERT_TRUE(host.isRegistered());
    TrayRig rig;
    ASSERT_TRUE(test::spinUntil([&host] { return !host.items().isEmpty(); }));
    const QString item = host.items().first();
    // The title must be there first, or the empty one awaited below would prove nothing.
    ASSERT_EQ(toolTipTitle(item), "Parleyminder: Waiting for a call");

    rig.model().settings().setShowInMenuBar(false);
    EXPECT_TRUE(test::spinUntil([&item] { return toolTipTitle(item).isEmpty(); })) << "the item left the bus";

    // The entry of the first registration would otherwise satisfy the wait below at once.
    host.forget();
    rig.model().settings().setShowInMenuBar(true);
    EXPECT_TRUE(test::spinUntil([&host] { return !host.items().isEmpty(); })) << "the item registered again";
}

// Makes no TrayHost. It is a suite of its own because a process that has had a host could not show
// this case.
TEST(TrayIconWithoutTrayHost, TheLaunchShowsTheMiniRecorder)
{
    if (skipped())
        GTEST_SKIP() << "needs scripts/tray-harness.sh " << qPrintable(qEnvironmentVariable("PM_TRAY_HARNESS_ERROR"));
    TrayRig rig;
    rig.item.applicationLaunched();
    EXPECT_TRUE(rig.model().isPanelVisible());
    EXPECT_EQ(rig.app.callsNamed("showPanel"), QStringList{"showPanel"});

    QStringList shown;
    // A second icon over the same model and content, this time given a function that opens a
    // window; the launch must call it once.
    TrayIcon withWindow(rig.model(), rig.content, [&shown] { shown.append("main window"); });
    withWindow.applicationLaunched();
    EXPECT_EQ(shown, QStringList{"main window"}) << "once it exists, the main window instead";
}

} // namespace
} // namespace pm

#include "TrayIconTest.moc"
