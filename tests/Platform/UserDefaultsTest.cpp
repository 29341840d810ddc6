/*
 * Checks that what is set in a UserDefaults suite is readable at once, reaches its JSON file and
 * comes back from it. Sets change the values in memory first; the file is replaced later, by a
 * rename, and waitUntilWritten() blocks until that is done. The tests therefore look at the file
 * from outside, through its parsed content, its inode and the renames into its folder, or load it
 * again with a second UserDefaults of the same name. A helper program covers being killed and
 * quitting.
 */
#include "Platform/Paths.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserDefaultsStore.h"
#include "Support/CapturedCategoryMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pm;

namespace {

// A suite of its own per test: suites are shared for the whole process.
QString freshSuiteName()
{
    return QStringLiteral("test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this function; the test that called it goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The length is given because the bytes begin with a zero, at which a plain C string would end:
// three single bytes, a space, five letters and a line break make 10.
const QByteArray kBinary("\x00\xff\x10 bytes\n", 10);
// The 123 ms are there so that a store that keeps whole seconds only would be noticed.
const QDateTime kDate = QDateTime::fromMSecsSinceEpoch(1790000000123, Qt::UTC);

// One value of every kind, under the kind's name.
void storeEveryKind(UserDefaults& defaults)
{
    defaults.setBool("bool", true);
    defaults.setNumber("integer", 42);
    defaults.setNumber("fraction", 2.5);
    defaults.setString("string", "text");
    defaults.setArray("array", QJsonArray{1, "two"});
    defaults.setObject("object", QJsonObject{{"model", "sonnet"}});
    defaults.setData("data", kBinary);
    defaults.setDate("date", kDate);
}

// Tells for each getter whether it returned a value. The order of the fields is used by position
// in readingsOf() and in the table of expected readings, so it can't be changed in one place
// alone.
struct Readings {
    bool boolValue, number, integer, string, array, object, data, date;
};

Readings readingsOf(const UserDefaults& defaults, const QString& key)
{
    return {defaults.boolValue(key).has_value(), defaults.number(key).has_value(),
            defaults.integer(key).has_value(),   defaults.string(key).has_value(),
            defaults.array(key).has_value(),     defaults.object(key).has_value(),
            defaults.data(key).has_value(),      defaults.date(key).has_value()};
}

// What tells a file apart from one written over it: a rewrite is a new file renamed into place.
struct FileIdentity {
    ino_t inode;
    mode_t mode;
    off_t size;

    bool operator==(const FileIdentity&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages; without it
// the struct would show as raw bytes. The mode is printed in octal, then the stream is set back.
void PrintTo(const FileIdentity& file, std::ostream* out)
{
    *out << "inode " << file.inode << ", mode " << std::oct << file.mode << std::dec << ", " << file.size << " bytes";
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    // lstat doesn't follow a symbolic link, so a link replaced by a regular file shows as a change
    // even if the link's target stays the same.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_ino, status.st_mode, status.st_size};
}

// How long a wait for a condition goes on before the check gives up.
constexpr qint64 kPatienceMs = 30000;

// Turns the event loop until the condition holds or the patience runs out.
bool turnUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kPatienceMs)
            return false;
        // Runs the loop for about 5 ms at a time, so that timers and posted events of the main
        // thread are handled between two checks.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QJsonObject fileObject(const QString& path)
{
    // A missing file and one that is not a JSON object both give an empty object, so a polling
    // caller just sees that its content isn't there yet.
    return QJsonDocument::fromJson(fileBytes(path)).object();
}

// Counts the files renamed into place under one name in a folder: each atomic write is one.
class RenamesInto {
public:
    explicit RenamesInto(const QString& path)
        : m_name(QFileInfo(path).fileName().toUtf8())
        , m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // inotify can watch only a folder that exists. The folder is watched and not the file,
        // because a watch follows the inode and a rename puts a new one in place.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(), IN_MOVED_TO);
    }
    ~RenamesInto() { ::close(m_fd); }

    // Takes in the events that have arrived since the last call and returns the total since
    // construction. The descriptor doesn't block, so the read fails once the queue is empty and
    // the loop ends.
    int count()
    {
        // Aligned because inotify_event records are read from it in place. 4096 bytes hold at
        // least one event with the longest file name, without which read() would fail.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // The name is padded with zero bytes, and QByteArray stops at the first. Files of
                // other names in the same folder are passed over.
                if (event->len > 0 && QByteArray(event->name) == m_name)
                    ++m_count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd;
    int m_count = 0;
};

// The probe's next line on standard output, empty once it has ended or the patience ran out.
QByteArray lineFrom(QProcess& probe)
{
    QElapsedTimer clock;
    clock.start();
    // A complete line is looked for before the state, so one left behind by a probe that has ended
    // is still returned.
    while (!probe.canReadLine()) {
        if (probe.state() == QProcess::NotRunning || clock.elapsed() > kPatienceMs)
            return {};
        probe.waitForReadyRead(100);
    }
    return probe.readLine().trimmed();
}

} // namespace

TEST(UserDefaults, TheSetsOfOneTurnGoToDiskInOneWriteHandedOverAsTheTurnEnds)
{
    const auto defaults = UserDefaults::suite(freshSuiteName());
    RenamesInto renames(defaults->filePath());
    bool writtenInTheTurn = true;
    bool setsMade = false;
    // The sets are made from a timer, and so inside a turn of the event loop, whose end is what
    // hands over the write.
    QTimer::singleShot(0, [&] {
        for (const char* key : {"x", "y", "z"})
            defaults->setString(QLatin1String(key), QLatin1String(key));
        setsMade = true;
        // Read at once, written only once the turn is over.
        writtenInTheTurn = defaults->string("z") != QStringLiteral("z") || QFile::exists(defaults->filePath());
    });
    ASSERT_TRUE(turnUntil([&] { return setsMade; }));
    QCoreApplication::processEvents();
    // From here the main loop stands still: the write was handed over as the turn ended, not
    // left to a timer.
    const QJsonObject all{{"x", "x"}, {"y", "y"}, {"z", "z"}};
    QElapsedTimer patience;
    patience.start();
    while (fileObject(defaults->filePath()) != all && patience.elapsed() < kPatienceMs)
        std::this_thread::yield();
    EXPECT_EQ(fileObject(defaults->filePath()), all);
    EXPECT_FALSE(writtenInTheTurn);
    // The content is already there, but only after this wait is it certain that no second write is
    // still to be counted.
    defaults->waitUntilWritten();
    EXPECT_EQ(renames.count(), 1);

    // Sets of other threads reach the disk without the main thread's loop.
    std::thread([&] { defaults->setString("w", "w"); }).join();
    patience.restart();
    while (!fileObject(defaults->filePath()).contains("w") && patience.elapsed() < kPatienceMs)
        std::this_thread::yield();
    EXPECT_TRUE(fileObject(defaults->filePath()).contains("w"));
}

TEST(UserDefaults, ASetThatChangesNothingRewritesNothing)
{
    // The values each row starts from are set in the loop below. A text "2" in place of the number
    // 2 counts as a change, since the kind differs.
    const struct {
        const char* name;
        std::function<void(UserDefaults&)> set;
        int writes;
    } rows[] = {
        {"the same text", [](UserDefaults& d) { d.setString("text", "kept"); }, 0},
        {"the same object", [](UserDefaults& d) { d.setObject("object", QJsonObject{{"x", 1}}); }, 0},
        {"the same date", [](UserDefaults& d) { d.setDate("date", QDateTime::fromSecsSinceEpoch(7, Qt::UTC)); }, 0},
        {"a key that isn't there removed", [](UserDefaults& d) { d.remove("absent"); }, 0},
        {"another text", [](UserDefaults& d) { d.setString("text", "changed"); }, 1},
        {"a number of another value", [](UserDefaults& d) { d.setNumber("number", 2.5); }, 1},
        {"a key that is there removed", [](UserDefaults& d) { d.remove("text"); }, 1},
        {"a text where a number was", [](UserDefaults& d) { d.setString("number", "2"); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto defaults = UserDefaults::suite(freshSuiteName());
        defaults->setString("text", "kept");
        defaults->setObject("object", QJsonObject{{"x", 1}});
        defaults->setDate("date", QDateTime::fromSecsSinceEpoch(7, Qt::UTC));
        defaults->setNumber("number", 2);
        // The first write has to be over before RenamesInto starts watching, or it would be
        // counted with the row's own.
        ASSERT_TRUE(turnUntil([&] { return QFile::exists(defaults->filePath()); }));
        defaults->waitUntilWritten();
        RenamesInto renames(defaults->filePath());
        row.set(*defaults);
        QCoreApplication::processEvents();
        defaults->waitUntilWritten();
        EXPECT_EQ(renames.count(), row.writes);
    }
}

TEST(UserDefaults, AKillRightAfterASetLosesNoEarlierSet)
{
    const QString name = freshSuiteName();
    const QString path = UserDefaults(name).filePath();
    QProcess probe;
    probe.start(QStringLiteral(PM_DEFAULTS_PROBE), {QStringLiteral("kill"), name});
    ASSERT_EQ(lineFrom(probe), "set first");
    const QJsonObject first{{"a", "first"}, {"b", "first"}, {"c", "first"}};
    // The first three sets must be on disk before the probe goes on, as only then do they count as
    // earlier than the kill.
    ASSERT_TRUE(turnUntil([&] { return fileObject(path) == first; }));
    probe.write("\n");
    ASSERT_EQ(lineFrom(probe), "set second");
    ::kill(pid_t(probe.processId()), SIGKILL);
    // The probe can't catch SIGKILL, so nothing it would do on a normal exit adds to the file.
    probe.waitForFinished(int(kPatienceMs));
    // The file is whole: the earlier sets, and the last one only if its write was done.
    QJsonObject left = fileObject(path);
    EXPECT_TRUE(left.value("d") == QJsonValue(QJsonValue::Undefined) || left.value("d") == QStringLiteral("second"));
    left.remove("d");
    EXPECT_EQ(left, first);
}

TEST(UserDefaults, ASetFollowedAtOnceByQuitIsOnDisk)
{
    const QString name = freshSuiteName();
    const QString path = UserDefaults(name).filePath();
    QProcess probe;
    probe.start(QStringLiteral(PM_DEFAULTS_PROBE), {QStringLiteral("quit"), name});
    ASSERT_TRUE(probe.waitForFinished(int(kPatienceMs)));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    // Read right after the exit without waiting: all that quitting writes has to be done by the
    // time the process ends.
    EXPECT_EQ(fileObject(path), (QJsonObject{{"a", "1"}, {"b", "2"}}));
}

TEST(UserDefaultsStore, GoingAwayItWritesTheLastSetsOfEverySuiteHoweverItIsHeld)
{
    struct Case {
        const char* held;
        std::function<std::shared_ptr<UserDefaults>(const QString&)> make;
        bool keptPastTheStore;
    };
    const auto shared = [](const QString& name) { return UserDefaults::suite(name); };
    const auto own = [](const QString& name) { return std::make_shared<UserDefaults>(name); };
    const QList<Case> cases{
        {"a shared suite let go of", shared, false},
        {"a shared suite still held", shared, true},
        {"an instance of its own, still held", own, true},
    };
    for (const Case& suite : cases) {
        SCOPED_TRACE(suite.held);
        std::shared_ptr<UserDefaults> kept;
        QString path;
        {
            // Declared before defaults and so destroyed after it: in the first case the suite has
            // been let go of when the store ends, in the others kept still holds it.
            const UserDefaultsStore store;
            const std::shared_ptr<UserDefaults> defaults = suite.make(freshSuiteName());
            path = defaults->filePath();
            defaults->setString("a", "last");
            // The main thread's write waits for the end of a turn that comes only after the store.
            EXPECT_FALSE(QFile::exists(path));
            if (suite.keptPastTheStore)
                kept = defaults;
        }
        // No event loop has run since the set, so this content can only have been written on
        // leaving the scope.
        EXPECT_EQ(fileObject(path), (QJsonObject{{"a", "last"}}));
    }
}

TEST(UserDefaults, EveryKindReadsBackAfterReloadingTheFile)
{
    const QString name = freshSuiteName();
    storeEveryKind(*UserDefaults::suite(name));

    // A second instance that loads the file. There is no wait before it, so the sets made just
    // above must be found anyway.
    const UserDefaults reloaded(name);
    EXPECT_EQ(reloaded.boolValue("bool"), true);
    EXPECT_EQ(reloaded.integer("integer"), 42);
    EXPECT_EQ(reloaded.number("fraction"), 2.5);
    EXPECT_EQ(reloaded.string("string"), QStringLiteral("text"));
    EXPECT_EQ(reloaded.array("array"), (QJsonArray{1, "two"}));
    EXPECT_EQ(reloaded.object("object"), (QJsonObject{{"model", "sonnet"}}));
    EXPECT_EQ(reloaded.data("data"), kBinary);
    EXPECT_EQ(reloaded.date("date"), kDate);
    EXPECT_EQ(reloaded.keys().size(), 8);
}

TEST(UserDefaults, DataAndDatesAreKeptAsMarkedObjectsInTheFile)
{
    const auto defaults = UserDefaults::suite(freshSuiteName());
    defaults->setData("data", QByteArray("hi"));
    defaults->setDate("date", kDate);
    defaults->setObject("lookalike", QJsonObject{{"$data", "aGk="}});
    defaults->waitUntilWritten();

    const QJsonObject file = QJsonDocument::fromJson(fileBytes(defaults->filePath())).object();
    EXPECT_EQ(file.value("data").toObject(), (QJsonObject{{"$data", "aGk="}}));
    EXPECT_EQ(file.value("date").toObject(), (QJsonObject{{"$date", "2026-09-21T14:13:20.123Z"}}));
    // An object of the caller's that looks like data stays an object.
    EXPECT_EQ(defaults->object("lookalike"), (QJsonObject{{"$data", "aGk="}}));
    // The reading follows the setter used, not the look of the value: lookalike is an object and
    // no data, data the reverse.
    EXPECT_FALSE(defaults->data("lookalike"));
    EXPECT_FALSE(defaults->object("data"));
}

TEST(UserDefaults, AValueOfTheWrongKindReadsAsAbsent)
{
    const auto defaults = UserDefaults::suite(freshSuiteName());
    storeEveryKind(*defaults);
    struct Case {
        const char* key;
        Readings expected;
    };
    // A whole number reads as number and as integer, 2.5 only as number, and a bool as neither.
    const Case cases[] = {
        {"bool", {true, false, false, false, false, false, false, false}},
        {"integer", {false, true, true, false, false, false, false, false}},
        {"fraction", {false, true, false, false, false, false, false, false}},
        {"string", {false, false, false, true, false, false, false, false}},
        {"array", {false, false, false, false, true, false, false, false}},
        {"object", {false, false, false, false, false, true, false, false}},
        {"data", {false, false, false, false, false, false, true, false}},
        {"date", {false, false, false, false, false, false, false, true}},
        {"missing", {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Readings got = readingsOf(*defaults, QLatin1String(c.key));
        EXPECT_EQ(got.boolValue, c.expected.boolValue);
        EXPECT_EQ(got.number, c.expected.number);
        EXPECT_EQ(got.integer, c.expected.integer);
        EXPECT_EQ(got.string, c.expected.string);
        EXPECT_EQ(got.array, c.expected.array);
        EXPECT_EQ(got.object, c.expected.object);
        EXPECT_EQ(got.data, c.expected.data);
        EXPECT_EQ(got.date, c.expected.date);
    }
}

TEST(UserDefaults, MarkedValuesThatCantBeDecodedReadAsAbsent)
{
    const QString name = freshSuiteName();
    const QString path = UserDefaults(name).filePath();
    // The first is no Base64, the second no date, and the third has a second key beside the
    // marker, which makes it an ordinary object.
    writeFile(path, R"({"data":{"$data":"***"},"date":{"$date":"yesterday"},"both":{"$data":"aGk=","x":1}})");
    const UserDefaults defaults(name);
    EXPECT_FALSE(defaults.data("data"));
    EXPECT_FALSE(defaults.date("date"));
    EXPECT_FALSE(defaults.data("both"));
    EXPECT_EQ(defaults.object("both"), (QJsonObject{{"$data", "aGk="}, {"x", 1}}));
}

TEST(UserDefaults, ADamagedFileLoadsEmptyAndIsKeptAsBak)
{
    // JSON that breaks off, JSON that is valid but an array, and bytes that are not UTF-8.
    for (const QByteArray& damaged : {QByteArray("{\"a\": tru"), QByteArray("[1, 2]"), QByteArray("\xff\xfe")}) {
        SCOPED_TRACE(damaged.toStdString());
        const QString name = freshSuiteName();
        const QString path = UserDefaults(name).filePath();
        writeFile(path, damaged);

        UserDefaults defaults(name);
        EXPECT_TRUE(defaults.keys().isEmpty());
        defaults.waitUntilWritten();
        EXPECT_EQ(fileBytes(path + ".bak"), damaged);
        // The damaged file was moved away, not copied, and nothing takes its place until something
        // is set.
        EXPECT_FALSE(QFile::exists(path));

        defaults.setString("after", "repair");
        defaults.waitUntilWritten();
        EXPECT_EQ(UserDefaults(name).string("after"), QStringLiteral("repair"));
        // The next write must leave the .bak file alone, as it is all that remains of the old
        // content.
        EXPECT_EQ(fileBytes(path + ".bak"), damaged);
    }
}

// Registered once more to run unprivileged: root reads a file whatever its mode.
TEST(UserDefaultsUnprivileged, AFileThatCantBeReadIsNeverWrittenOver)
{
    const struct {
        const char* name;
        bool needsUnprivileged;
        std::function<void(const QString& path)> make;
        QString reason;
    } cases[] = {
        {"a file that can't be opened", true,
         [](const QString& path) {
             writeFile(path, R"({"kept":"yes"})");
             // Taking all rights from the file doesn't by itself prevent a replacement, since a
             // rename over it needs rights on the folder only.
             QFile::setPermissions(path, {});
         },
         QStringLiteral("Permission denied")},
        // Opens, then fails to read: address 0 of the process is never mapped.
        {"a file that fails while it is read", false,
         [](const QString& path) {
             QDir().mkpath(QFileInfo(path).absolutePath());
             QFile::link(QStringLiteral("/proc/self/mem"), path);
         },
         QStringLiteral("Input/output error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUnprivileged && ::geteuid() == 0)
            continue;
        const QString name = freshSuiteName();
        const QString path = UserDefaults(name).filePath();
        c.make(path);
        const std::optional<FileIdentity> before = identityOf(path);
        ASSERT_TRUE(before);

        // Set up before the instance, so that a warning given while loading is caught too.
        const test::CapturedCategoryMessages warnings("parleyminder.platform.defaults", QtWarningMsg);
        UserDefaults defaults(name);
        defaults.setString("after", "change");
        defaults.remove("kept");
        defaults.waitUntilWritten();

        EXPECT_EQ(defaults.string("after"), QStringLiteral("change")) << "the suite goes on in memory";
        EXPECT_EQ(identityOf(path), before);
        // Unlike a damaged file, one that can't be read isn't moved aside either: its content may
        // be fine.
        EXPECT_FALSE(QFile::exists(path + ".bak"));
        const QStringList messages = warnings.messages();
        // One warning covers the failed load; the later set and remove add none.
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.reason)) << messages[0].toStdString();
    }
}

TEST(UserDefaults, OneSharedInstancePerSuiteInTheConfigurationFolder)
{
    const QString name = freshSuiteName();
    EXPECT_EQ(UserDefaults::suite(name), UserDefaults::suite(name));
    EXPECT_NE(UserDefaults::suite(name), UserDefaults::suite(freshSuiteName()));
    EXPECT_EQ(&UserDefaults::standard(), UserDefaults::suite("com.northwick.parleyminder").get());
    EXPECT_EQ(UserDefaults::standard().filePath(), Paths::configDirectory() + "/com.northwick.parleyminder.json");

    // A suite name never leads out of the folder.
    for (const QString& odd : {QStringLiteral("../escape"), QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
        const QString path = UserDefaults(odd).filePath();
        // The names ../escape and a/b would lead to another folder if they were used as they are.
        EXPECT_EQ(QFileInfo(path).absolutePath(), Paths::configDirectory()) << path.toStdString();
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith('.')) << path.toStdString();
    }
}

TEST(UserDefaults, RemovingKeysIsWrittenAtOnce)
{
    const QString name = freshSuiteName();
    const auto defaults = UserDefaults::suite(name);
    defaults->setString("a", "1");
    // A stored false is a value, so b stays among the keys.
    defaults->setBool("b", false);
    defaults->remove("a");
    EXPECT_FALSE(defaults->contains("a"));
    EXPECT_EQ(UserDefaults(name).keys(), QStringList{"b"});
    defaults->removeAll();
    EXPECT_TRUE(UserDefaults(name).keys().isEmpty());
    // removeAll empties the suite but keeps its file, unlike deleteFile.
    EXPECT_TRUE(QFile::exists(defaults->filePath()));
}

TEST(UserDefaults, DeletingTheFileLeavesNothingOfTheSuite)
{
    const auto defaults = UserDefaults::suite(freshSuiteName());
    defaults->setString("a", "1");
    defaults->waitUntilWritten();
    ASSERT_TRUE(QFile::exists(defaults->filePath()));
    defaults->deleteFile();
    EXPECT_FALSE(QFile::exists(defaults->filePath()));
    EXPECT_TRUE(defaults->keys().isEmpty());
    // The suite can be used after the deletion, and the next set makes the file anew.
    defaults->setBool("b", true);
    EXPECT_EQ(UserDefaults(defaults->suiteName()).keys(), QStringList{"b"});
    defaults->deleteFile();
    EXPECT_FALSE(QFile::exists(defaults->filePath()));
}

TEST(UserDefaults, ThreadsSettingAndReadingAtOnceLoseNothing)
{
    const QString name = freshSuiteName();
    const auto defaults = UserDefaults::suite(name);
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([defaults, t] {
            for (int i = 0; i < kKeysEach; ++i) {
                const QString key = QStringLiteral("t%1.k%2").arg(t).arg(i);
                // Each thread has its own keys and each value is unique, for instance 3039 for
                // t3.k39, so a mixed-up or lost set shows.
                defaults->setNumber(key, t * 1000 + i);
                // Reads from other threads see whole values only.
                (void)defaults->integer(QStringLiteral("t%1.k%2").arg((t + 1) % kThreads).arg(i));
                ASSERT_EQ(defaults->integer(key), t * 1000 + i);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const UserDefaults reloaded(name);
    ASSERT_EQ(reloaded.keys().size(), kThreads * kKeysEach);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeysEach; ++i)
            EXPECT_EQ(reloaded.integer(QStringLiteral("t%1.k%2").arg(t).arg(i)), t * 1000 + i);
}

TEST(UserDefaults, NonFiniteNumbersAreRefusedAndIntegersNeedNoFraction)
{
    const auto defaults = UserDefaults::suite(freshSuiteName());
    defaults->setNumber("n", 7);
    // Setting NaN is ignored, and the 7 set before stays.
    defaults->setNumber("n", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(defaults->integer("n"), 7);
    // This is 2 to the power of 53, up to which a double holds each whole number exactly.
    defaults->setNumber("big", 9007199254740992.0);
    EXPECT_EQ(defaults->integer("big"), 9007199254740992LL);
    defaults->setNumber("negative", -5);
    EXPECT_EQ(defaults->integer("negative"), -5);
    // Past the range of a 64-bit integer, so it can be read only as a number.
    defaults->setNumber("huge", 1e300);
    EXPECT_FALSE(defaults->integer("huge"));
    EXPECT_EQ(defaults->number("huge"), 1e300);
}

TEST(UserDefaults, IntegersPastADoublesPrecisionAreKeptExactly)
{
    // None of these fits a double: 9007199254740993 is 2 to the power of 53 plus 1 and would
    // become 9007199254740992, and 9999999999999999 would become 10000000000000000.
    const qint64 cases[] = {9007199254740993LL, -9007199254740993LL, 9999999999999999LL, 4611686018427387905LL};
    for (const qint64 value : cases) {
        SCOPED_TRACE(value);
        const QString name = freshSuiteName();
        const auto defaults = UserDefaults::suite(name);
        defaults->setInteger("n", value);
        defaults->waitUntilWritten();
        const QByteArray written = fileBytes(defaults->filePath());
        // Looks for the digits themselves, as parsing the file through a double would hide a
        // rounding.
        EXPECT_TRUE(written.contains(QByteArray::number(value)));

        UserDefaults reloaded(name);
        ASSERT_EQ(reloaded.integer("n"), value);
        EXPECT_EQ(reloaded.number("n"), double(value));
        // Storing what was read must leave the same bytes, so loading and saving doesn't change
        // the number step by step.
        reloaded.setInteger("n", *reloaded.integer("n"));
        reloaded.waitUntilWritten();
        EXPECT_EQ(fileBytes(defaults->filePath()), written);
    }
}
