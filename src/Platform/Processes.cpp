#include "Platform/Processes.h"

#include "Foundation/Cancellation.h"
#include "Platform/ChildImage.h"
#include "Platform/FileDescriptor.h"
#include "Platform/ProcessGroup.h"

#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The runtime's hook for a vfork child that ran on this thread's stack; its header leaves it out.
extern "C" void __asan_handle_vfork(void* stackPointer);
#endif

namespace pm::Processes {

namespace {

constexpr qsizetype kReadSize = 64 * 1024;

LaunchFailure systemFailure(int code)
{
    return LaunchFailure(QString::fromLocal8Bit(std::strerror(code)));
}

[[noreturn]] void throwSystemFailure()
{
    throw systemFailure(errno);
}

FileDescriptor checked(int fd)
{
    if (fd < 0)
        throwSystemFailure();
    return FileDescriptor(fd);
}

FileDescriptor nullDevice()
{
    return checked(::open("/dev/null", O_RDWR | O_CLOEXEC));
}

// Our ends of the child's standard input, output and error and of the pipe that tells why
// it couldn't start, and the child's own ends, which the parent holds only until the launch.
// Every descriptor closes on exec: the child keeps only what it gets as 0, 1 and 2.
struct Channels {
    FileDescriptor input{-1};
    FileDescriptor output{-1};
    FileDescriptor errors{-1};
    FileDescriptor startFailure{-1};
    FileDescriptor childInput{-1};
    FileDescriptor childOutput{-1};
    FileDescriptor childErrors{-1};
    FileDescriptor childStartFailure{-1};

    static void pipe(FileDescriptor& readEnd, FileDescriptor& writeEnd)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throwSystemFailure();
        readEnd = FileDescriptor(ends[0]);
        writeEnd = FileDescriptor(ends[1]);
    }

    explicit Channels(const Launch& launch)
    {
        if (launch.input)
            pipe(childInput, input);
        else
            childInput = nullDevice();
        pipe(output, childOutput);
        if (launch.keepsErrors)
            pipe(errors, childErrors);
        else
            childErrors = nullDevice();
        pipe(startFailure, childStartFailure);
    }

    void closeChildEnds()
    {
        childInput.close();
        childOutput.close();
        childErrors.close();
        childStartFailure.close();
    }

    // The errno of a child that couldn't start; none once it has exec'd, which closes its end.
    std::optional<int> startError() const
    {
        int code = 0;
        ssize_t got;
        do {
            got = ::read(startFailure.get(), &code, sizeof code);
        } while (got < 0 && errno == EINTR);
        return got == ssize_t(sizeof code) ? std::optional<int>(code) : std::nullopt;
    }
};

// Between fork and exec: async-signal-safe calls only. Ignored signals and the mask survive
// exec, and a child in our group would die with us or miss the group's end. Uninstrumented: a
// vfork-style child shares this thread's memory and sanitizer state, where frames of its own
// would be left behind.
[[noreturn]] __attribute__((no_sanitize_address)) void startChild(const ChildImage& image, int input, int output, int errors, int startFailure)
{
    ::setpgid(0, 0);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP)
            ::sigaction(number, &defaults, nullptr);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    image.exec(startFailure);
}

// QProcess forks, waits and reaps; the child sets itself up and execs the image, so QProcess
// makes no pipes of its own and never enters the folder or execs.
void configure(QProcess& process, const ChildImage& image, const Launch& launch, const Channels& channels)
{
    process.setProgram(launch.executable);
    process.setArguments(launch.arguments);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setChildProcessModifier([&image, input = channels.childInput.get(), output = channels.childOutput.get(),
                                     errors = channels.childErrors.get(), failure = channels.childStartFailure.get()] {
        startChild(image, input, output, errors, failure);
    });
}

QByteArray readAll(const FileDescriptor& fd, ProcessGroup& group)
{
    QByteArray bytes;
    QByteArray buffer(kReadSize, Qt::Uninitialized);
    while (group.waitFor(fd.get(), POLLIN)) {
        const ssize_t got = ::read(fd.get(), buffer.data(), size_t(buffer.size()));
        if (got > 0)
            bytes.append(buffer.constData(), got);
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    return bytes;
}

// Failures are left to the child's answer: a child that exits before reading all of its
// input ends the write with EPIPE.
void writeInput(FileDescriptor fd, const QByteArray& bytes, ProcessGroup& group)
{
    // SIGPIPE would end the program: blocked on this thread, it stays pending here and is
    // dropped with the thread.
    sigset_t pipeSignal;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    ::fcntl(fd.get(), F_SETFL, O_NONBLOCK);
    FileDescriptor::writeAllTo(fd.get(), bytes.constData(), bytes.size(), [&group](int to, const char* data, qint64 size) {
        for (;;) {
            const qint64 put = ::write(to, data, size_t(size));
            if (put >= 0 || errno != EAGAIN)
                return put;
            if (!group.waitFor(to, POLLOUT)) {
                errno = ECANCELED;
                return qint64(-1);
            }
        }
    });
}

// Serves the pipes until the child and its pipes are done or the run ends.
Outcome serve(Channels& channels, const Launch& launch, ProcessGroup& group)
{
    Outcome outcome;
    std::jthread writer;
    std::jthread errorReader;
    if (launch.input)
        writer = std::jthread(writeInput, std::move(channels.input), std::cref(*launch.input), std::ref(group));
    if (launch.keepsErrors)
        errorReader = std::jthread([&] { outcome.errors = readAll(channels.errors, group); });
    outcome.output = readAll(channels.output, group);
    group.waitForExit();
    for (std::jthread* helper : {&writer, &errorReader}) {
        if (helper->joinable())
            helper->join();
    }
    return outcome;
}

// QProcess may start the child vfork-style, on a stack inside one of its own frames below ours
// and on this thread's sanitizer state: a mark the child's instrumented code left there would be
// met by a deeper call of this thread later and reported as a bad access, whose description then
// fails for want of a frame (the runtime's CHECK). The child's own code is uninstrumented; this
// clears the real stack below this frame as well, by the runtime's hook for a vfork child (the
// no-return hook clears only above).
void forgetChildFrames()
{
#if defined(__SANITIZE_ADDRESS__)
    __asan_handle_vfork(__builtin_frame_address(0));
#endif
}

Outcome launchAndServe(QProcess& process, Channels& channels, const Launch& launch, ProcessGroup& group)
{
    process.start();
    forgetChildFrames();
    if (!process.waitForStarted(-1))
        throw LaunchFailure(process.errorString());
    channels.closeChildEnds();
    if (const std::optional<int> code = channels.startError()) {
        process.waitForFinished(-1);
        throw systemFailure(*code);
    }
    if (!group.adopt(pid_t(process.processId()), launch.timeout)) {
        const int code = errno;
        process.waitForFinished(-1);
        errno = code;
        throwSystemFailure();
    }
    Outcome outcome = serve(channels, launch, group);
    group.finish(launch.grace);
    return outcome;
}

} // namespace

Outcome run(const Launch& launch)
{
    Channels channels(launch);
    ProcessGroup group(checked(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)));
    const ChildImage image(launch.executable, launch.arguments, launch.environment, launch.workingDirectory);
    QProcess process;
    configure(process, image, launch, channels);
    const std::stop_token token = Cancellation::current();
    Outcome outcome;
    {
        // Gone before the child is reaped: once reaped, its group's id may name another group.
        const std::stop_callback onCancel(token, [&group] { group.end(ProcessGroup::Ending::cancelled); });
        outcome = launchAndServe(process, channels, launch, group);
    }
    process.waitForFinished(-1);
    if (group.ending() == ProcessGroup::Ending::cancelled || token.stop_requested())
        throw CancellationError();
    outcome.exitCode = process.exitCode();
    outcome.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    outcome.timedOut = group.ending() == ProcessGroup::Ending::timedOut;
    return outcome;
}

} // namespace pm::Processes
