/*
 * Launches a program and at once hands its pid to a thread that blocks in waitpid until the child
 * ends. The destructor joins that thread, so whoever holds the value must see to it that the child
 * ends.
 */
#include "SelfTests/Updates/ReapedChild.h"

#include "Platform/Processes.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pm {

namespace {

struct ReapedChildActions {
    posix_spawn_file_actions_t value;
    ReapedChildActions() { posix_spawn_file_actions_init(&value); }
    ~ReapedChildActions() { posix_spawn_file_actions_destroy(&value); }
    ReapedChildActions(const ReapedChildActions&) = delete;
    ReapedChildActions& operator=(const ReapedChildActions&) = delete;
};

} // namespace

ReapedChild::ReapedChild(const QString& program, const QStringList& arguments)
{
    // Owns the bytes that argv points into, so it has to live until the spawn call returns.
    QList<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.append(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    ReapedChildActions actions;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions.value, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    // The error number is the return value, not errno. Throwing here comes before the thread
    // exists, so there is nothing to join.
    const int failure = ::posix_spawnp(&m_pid, argv.front(), &actions.value, nullptr, argv.data(), environ);
    if (failure != 0)
        throw Processes::LaunchFailure(QString::fromLocal8Bit(std::strerror(failure)));
    m_reaper = std::thread([pid = m_pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    });
}

ReapedChild::~ReapedChild()
{
    m_reaper.join();
}

} // namespace pm
