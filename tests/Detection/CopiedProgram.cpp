/*
 * Copies a program under the wanted name, runs it with its standard output discarded, and kills it
 * on request or on destruction.
 */
#include "CopiedProgram.h"

#include <QDir>
#include <QFile>

namespace pm::test {

CopiedProgram::CopiedProgram(const QString& program, const QString& name, const QStringList& arguments)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/programs");
    QDir().mkpath(folder);
    const QString copy = folder + QLatin1Char('/') + name;
    // QFile::copy never overwrites, so a copy that is already there is reused; if copying fails,
    // no process starts and isRunning() stays false.
    if (!QFile::exists(copy) && !QFile::copy(program, copy))
        return;
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(copy, arguments);
    m_process.waitForStarted(5000);
}

CopiedProgram::~CopiedProgram()
{
    stop();
}

void CopiedProgram::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

} // namespace pm::test
