#pragma once
// What a child process execs: path, arguments, environment and folder, encoded before the
// fork, since between fork and exec the child may make only async-signal-safe calls. The
// child execs itself so that a failed start reaches the parent as its bare errno (QProcess
// words it with the call's name: "execve: No such file or directory"). Made on the launching
// thread; exec() runs in the child.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

namespace pm {

class ChildImage {
public:
    // executable: a path, or a name looked up in PATH as QProcess does; directory: empty for
    // the parent's own.
    ChildImage(const QString& executable, const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& directory);
    ChildImage(const ChildImage&) = delete;
    ChildImage& operator=(const ChildImage&) = delete;

    // In the child: enters the folder and execs. When either fails, writes the errno (an int)
    // to failureFd and exits with 127.
    [[noreturn]] void exec(int failureFd) const noexcept;

private:
    QByteArray m_path;
    QByteArray m_directory;
    std::vector<QByteArray> m_strings;
    std::vector<char*> m_arguments;
    std::vector<char*> m_environment;
};

} // namespace pm
