/*
 * Starts real child processes through Processes::run and checks what comes back. Results arrive in
 * two ways: a child that ran gives an Outcome, even when a signal or the time limit ended it,
 * while a failed launch or a cancel arrives as an exception. Most tests build their Launch with
 * shell(). The timing tests start sleeps of 30 seconds and allow three seconds or less, so a run
 * that waited for a sleep to finish would fail.
 */
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Platform/Processes.h"
#include "Support/ProcessWatch.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <alloca.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

namespace {

// The script is one argument to sh -c, so the shell and not the caller splits it into words. The
// 60 second default is far above what the quick scripts need; tests of the limit pass their own.
Processes::Launch shell(const QString& script, double timeout = 60)
{
    Processes::Launch launch;
    launch.executable = QStringLiteral("/bin/sh");
    launch.arguments = {QStringLiteral("-c"), script};
    launch.timeout = timeout;
    return launch;
}

// The process group and the signal state of the program the script execs, read from its
// /proc entries.
struct ChildState {
    pid_t pid = 0;
    pid_t group = 0;
    // Kept as the hexadecimal text /proc prints, one bit per signal, so an empty set is a row of
    // sixteen zeros.
    QByteArray ignored;
    QByteArray blocked;
};

ChildState childState(const QByteArray& output)
{
    ChildState state;
    const QByteArray stat = output.left(output.indexOf('\n'));
    // The second field is the program's name in parentheses and may itself hold spaces or
    // parentheses, so splitting starts after the last ')' and the space behind it. From "812 (cat)
    // R 800 812" that leaves "R 800 812": state, parent, group.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    state.pid = stat.left(stat.indexOf(' ')).toInt();
    // On output that is too short, value() gives an empty array and the number becomes 0, where an
    // index would be out of range.
    state.group = fields.value(2).toInt();
    for (const QByteArray& line : output.split('\n')) {
        // Both labels are seven characters long; trimming removes the tab that follows them.
        if (line.startsWith("SigIgn:"))
            state.ignored = line.mid(7).trimmed();
        if (line.startsWith("SigBlk:"))
            state.blocked = line.mid(7).trimmed();
    }
    return state;
}

// A run whose frames lie the given number of bytes further down the stack.
int exitCodeBelow(size_t bytes)
{
    // The block from alloca lives until this function returns, so it lies between this frame and
    // those of run(). Being volatile and read after the call keeps it from being optimized away.
    // The extra byte makes padding[bytes] valid even for 0, and its zero leaves the exit code
    // unchanged.
    volatile char* padding = static_cast<volatile char*>(alloca(bytes + 1));
    padding[bytes] = 0;
    return Processes::run(shell(QStringLiteral("exit 3"))).exitCode + padding[bytes];
}

} // namespace

// QProcess may start the child on a stack inside its own frame, below the caller's: under the
// address sanitizer, the marks of the child's frames must not stay there for later calls.
TEST(Processes, RunAgainFromDeeperFrames)
{
    // That makes 129 runs, each with its frames at a different depth.
    for (size_t bytes = 0; bytes <= 2048; bytes += 16)
        ASSERT_EQ(exitCodeBelow(bytes), 3) << bytes;
}

TEST(Processes, PassTheirPipesThroughInBothDirections)
{
    // 1,048,576 bytes, well over the usual 65,536 of a Linux pipe. cat stops reading once its
    // output pipe is full, so a run that wrote all the input before reading any output would hang.
    const QByteArray mebibyte(1 << 20, 'x');
    struct Case {
        const char* name;
        QString script;
        // No value and an empty array differ: the first connects the null device, the second is an
        // input of zero bytes.
        std::optional<QByteArray> input;
        bool keepsErrors;
        QByteArray output;
        QByteArray errors;
        // Holds the signal's number instead when exitedNormally is false.
        int exitCode;
        bool exitedNormally;
    };
    // The large cases each block a simpler way of serving the pipes. A million bytes of errors
    // come before any output, so reading output to its end first would never finish. The child
    // that exits with 4 leaves most of 4 MiB unwritten, and the broken pipe must neither fail the
    // run nor hide the exit code.
    const Case cases[] = {
        {"the input reaches standard input", QStringLiteral("cat"), QByteArray("transcript"), true, "transcript", "", 0, true},
        {"no input is the null device", QStringLiteral("cat; echo done"), std::nullopt, true, "done\n", "", 0, true},
        {"errors are kept apart", QStringLiteral("printf out; printf err >&2; exit 3"), QByteArray(), true, "out", "err", 3, true},
        {"errors can be dropped", QStringLiteral("printf err >&2; printf out"), std::nullopt, false, "out", "", 0, true},
        {"a child that answers before reading all of its input", QStringLiteral("cat"), mebibyte, true, mebibyte, "", 0, true},
        {"errors beyond a pipe's size before any output",
         QStringLiteral("head -c 1000000 /dev/zero >&2; head -c 300000 /dev/zero"), std::nullopt, true,
         QByteArray(300000, '\0'), QByteArray(1000000, '\0'), 0, true},
        {"a child that leaves its input unread", QStringLiteral("exit 4"), QByteArray(4 << 20, 'y'), true, "", "", 4, true},
        {"a signal that ends the child", QStringLiteral("kill -USR1 $$"), std::nullopt, true, "", "", SIGUSR1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Processes::Launch launch = shell(c.script);
        launch.input = c.input;
        launch.keepsErrors = c.keepsErrors;
        const Processes::Outcome outcome = Processes::run(launch);
        // Compared as a plain truth value, so a mismatch doesn't print up to a mebibyte of data.
        EXPECT_TRUE(outcome.output == c.output);
        EXPECT_TRUE(outcome.errors == c.errors) << outcome.errors.left(100).toStdString();
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.exitedNormally, c.exitedNormally);
        EXPECT_FALSE(outcome.timedOut);
    }
}

TEST(Processes, TakeTheGivenEnvironmentAndFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // ${HOME-unset} prints "unset" only if HOME isn't in the environment at all, which shows that
    // the given environment replaces the test's own and isn't merged with it.
    Processes::Launch launch = shell(QStringLiteral("pwd; printf '%s|%s' \"$PM_VALUE\" \"${HOME-unset}\""));
    launch.environment = QProcessEnvironment();
    launch.environment.insert(QStringLiteral("PM_VALUE"), QStringLiteral("given"));
    launch.workingDirectory = folder.path();
    const Processes::Outcome outcome = Processes::run(launch);
    // The temporary folder may be reached through a symbolic link, while pwd here reports the
    // resolved path, so the expected value is resolved too.
    EXPECT_EQ(QString::fromUtf8(outcome.output), QDir(folder.path()).canonicalPath() + QStringLiteral("\ngiven|unset"));
}

TEST(Processes, StartTheChildInItsOwnGroupWithDefaultSignalsAndNoMask)
{
    // What a child would otherwise inherit: an ignored signal survives exec, and so does
    // the forking thread's mask.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    ::sigaction(SIGUSR1, &ignore, &previous);
    sigset_t blocked;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR2);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

    // exec keeps the process that run() started, so /proc/self describes that child. A cat forked
    // by the shell would have a pid different from its group's number and fail the check below.
    const Processes::Outcome outcome = Processes::run(shell(QStringLiteral("exec cat /proc/self/stat /proc/self/status")));

    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::sigaction(SIGUSR1, &previous, nullptr);
    // The signal action and the mask are put back before the first ASSERT, which returns from the
    // test when it fails and would leave them changed for later tests.
    const ChildState state = childState(outcome.output);
    ASSERT_GT(state.pid, 0);
    EXPECT_EQ(state.group, state.pid);
    // If the child shared the test's group, a signal sent to the group would hit the test as well.
    EXPECT_NE(state.group, ::getpgrp());
    EXPECT_EQ(state.ignored, "0000000000000000");
    EXPECT_EQ(state.blocked, "0000000000000000");
}

TEST(Processes, TellWhyAProgramCouldNotStart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notExecutable = folder.filePath(QStringLiteral("plain"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The script itself exists and may be executed, yet the kernel reports its missing interpreter
    // with the same error as a missing file.
    const QString noInterpreter = folder.filePath(QStringLiteral("orphan"));
    QFile script(noInterpreter);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/nowhere/sh\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    // Executable but in no format the kernel can load. A shell might try to read such a file as a
    // script; here the kernel's error must come through.
    const QString noFormat = folder.filePath(QStringLiteral("garbage"));
    QFile garbage(noFormat);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(64, '\x7f'));
    garbage.close();
    ASSERT_TRUE(garbage.setPermissions(garbage.permissions() | QFileDevice::ExeOwner));
    struct Case {
        const char* name;
        QString executable;
        QString workingDirectory;
        QString reason;
    };
    const Case cases[] = {
        {"a missing program", folder.filePath(QStringLiteral("missing")), {}, "No such file or directory"},
        {"a file that isn't executable", notExecutable, {}, "Permission denied"},
        {"a missing working folder", QStringLiteral("/bin/true"), folder.filePath(QStringLiteral("gone")), "No such file or directory"},
        {"a folder", folder.path(), {}, "Permission denied"},
        {"a script whose interpreter is missing", noInterpreter, {}, "No such file or directory"},
        {"a file of no known format", noFormat, {}, "Exec format error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Processes::Launch launch;
        launch.executable = c.executable;
        launch.workingDirectory = c.workingDirectory;
        launch.timeout = 60;
        try {
            Processes::run(launch);
            // Reached only if run() returned. An exception of another type isn't caught here and
            // fails the test through the framework.
            ADD_FAILURE() << "started";
        } catch (const Processes::LaunchFailure& failure) {
            EXPECT_EQ(failure.reason(), c.reason);
        }
    }
}

TEST(Processes, TheLimitEndsTheWholeGroupAndReturnsSoon)
{
    // The grandchild holds standard output: ending only the child would keep the read open.
    const auto start = std::chrono::steady_clock::now();
    const Processes::Outcome outcome = Processes::run(shell(QStringLiteral("sleep 30 & echo $!; wait"), 0.3));
    EXPECT_LT(test::secondsSince(start), 3.0);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.exitedNormally);
    // With exitedNormally false this is the signal: SIGTERM was enough, and no SIGKILL was needed.
    EXPECT_EQ(outcome.exitCode, SIGTERM);
    const pid_t grandchild = outcome.output.trimmed().toInt();
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(test::exitsWithin(grandchild, 1.0));
}

TEST(Processes, TheLimitLetsGoOfPipesHeldOutsideTheGroup)
{
    const auto start = std::chrono::steady_clock::now();
    // setsid moves the sleep to a session and group of its own, so signals to the child's group
    // miss it while it still holds standard output. The run must therefore return without waiting
    // for the end of that pipe.
    const Processes::Outcome outcome =
        Processes::run(shell(QStringLiteral("setsid sleep 30 & echo $!; exec sleep 30"), 0.3));
    EXPECT_LT(test::secondsSince(start), 3.0);
    EXPECT_TRUE(outcome.timedOut);
    const pid_t escaped = outcome.output.trimmed().toInt();
    // Unreadable output would give 0, and kill() with 0 signals the caller's whole group, here the
    // test itself.
    ASSERT_GT(escaped, 0);
    ::kill(escaped, SIGKILL);
}

TEST(Processes, SigkillFollowsTheGraceWhenSigtermIsIgnored)
{
    // An ignored signal stays ignored across exec, so SIGTERM ends neither the shell nor its
    // sleep. The run takes about 0.2 seconds of limit plus 0.2 of grace before SIGKILL.
    Processes::Launch launch = shell(QStringLiteral("trap '' TERM; sleep 30"), 0.2);
    launch.grace = 0.2;
    const auto start = std::chrono::steady_clock::now();
    const Processes::Outcome outcome = Processes::run(launch);
    EXPECT_LT(test::secondsSince(start), 3.0);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.exitedNormally);
    EXPECT_EQ(outcome.exitCode, SIGKILL);
}

TEST(Processes, ACancelEndsTheWholeGroup)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test::ReadySignal ready(folder.filePath(QStringLiteral("ready")));
    // The grandchild's pid goes to a file because a cancelled run throws and returns no output to
    // read it from.
    const test::CancelledRun run = test::cancelWhenReady(ready, [&] {
        Processes::run(shell(QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(ready.path())));
    });
    ASSERT_TRUE(run.ready.has_value());
    ASSERT_GT(run.group, 0);
    EXPECT_LT(run.secondsToReturn, 1.0);
    // Rethrowing a null exception pointer is undefined, so a run that returned normally must stop
    // the test here.
    ASSERT_TRUE(run.thrown);
    EXPECT_THROW(std::rethrow_exception(run.thrown), CancellationError);
    EXPECT_TRUE(test::exitsWithin(*run.ready, 1.0));
    EXPECT_TRUE(test::liveMembers(run.group).isEmpty());
}

TEST(Processes, ACancelBeforeTheLaunchEndsTheChildRightAway)
{
    std::stop_source task;
    // Stopped before the scope and the launch, so run() meets a token that is already cancelled.
    // It takes no token as an argument; the scope supplies it.
    task.request_stop();
    const Cancellation::Scope scope(task.get_token());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Processes::run(shell(QStringLiteral("exec sleep 30"))), CancellationError);
    EXPECT_LT(test::secondsSince(start), 3.0);
}
