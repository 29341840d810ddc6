#pragma once
// A copy of a program under another name, running for the length of a check: how a check
// makes a "chrome" or a "zoom" process without the real thing.
// Owns the copy's process (stopped when it goes); main thread.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pm::test {

class CopiedProgram {
public:
    // Copies `program` to <temporary folder>/<name> and starts it with the arguments.
    CopiedProgram(const QString& program, const QString& name, const QStringList& arguments);
    ~CopiedProgram();
    CopiedProgram(const CopiedProgram&) = delete;
    CopiedProgram& operator=(const CopiedProgram&) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    void stop();

private:
    QProcess m_process;
};

} // namespace pm::test
