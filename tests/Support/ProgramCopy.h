#pragma once
// The built program run by a check (or a copy of it placed elsewhere): fresh XDG folders that
// every copy started with them shares (offscreen, a short private runtime folder, the launch
// diagnostics on), and a copy whose diagnostics can be waited for. A copy still running at the
// end is killed.
// Header-only; the test's thread.

#include "Support/BuiltProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>

namespace pm::test {

// A guard against a hang only: every wait ends on its condition.
inline constexpr int kPatienceMs = 60000;

// Fresh XDG folders for one scenario: every copy started with it shares them.
class Home {
public:
    Home()
        : m_root(qEnvironmentVariable("TMPDIR") + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            m_environment.remove(name);
        const std::pair<const char*, const char*> folders[] = {
            {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"},
            {"XDG_CACHE_HOME", "cache"}, {"TMPDIR", "tmp"},
        };
        for (const auto& [variable, folder] : folders) {
            QDir().mkpath(path(folder));
            m_environment.insert(variable, path(folder));
        }
        // A socket's path must stay short: the build tree's is too long for one.
        m_environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("QT_LOGGING_RULES", "parleyminder.app.*.debug=true");
    }

    QString path(const QString& folder) const { return m_root + "/" + folder; }
    const QProcessEnvironment& environment() const { return m_environment; }

    // Everything the activity files hold.
    QString activity() const
    {
        QString text;
        QDirIterator files(path("state/Parleyminder/Logs"), QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            file.open(QIODevice::ReadOnly);
            text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

private:
    QString m_root;
    QTemporaryDir m_runtime{QStringLiteral("/tmp/pm-runtime-XXXXXX")};
    QProcessEnvironment m_environment;
};

class Copy {
public:
    Copy(const Home& home, const QStringList& arguments = {},
         const QString& program = QStringLiteral(PM_PARLEYMINDER_PROGRAM))
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(program, arguments);
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kPatienceMs);
        }
    }

    // Waits until the copy's diagnostics hold the text, at or after the position given.
    bool says(const QString& text, qsizetype from = 0)
    {
        const QDeadlineTimer deadline(kPatienceMs);
        while (m_said.indexOf(text, from) < 0) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
            m_said += QString::fromUtf8(m_process.readAllStandardError());
        }
        return true;
    }

    // The exit code of a copy that ended normally; -1 otherwise, also for a copy still running
    // when the patience is spent.
    int finish()
    {
        m_process.waitForFinished(kPatienceMs);
        m_said += QString::fromUtf8(m_process.readAllStandardError());
        const bool ended = m_process.state() == QProcess::NotRunning;
        return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // Whether the copy has ended within the time given.
    bool endsWithin(int milliseconds)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(milliseconds);
    }

    // A copy that has already ended has no id: kill(0) would signal this whole process group.
    void signal(int number)
    {
        if (const qint64 pid = m_process.processId(); pid > 0)
            ::kill(pid_t(pid), number);
    }
    qint64 pid() const { return m_process.processId(); }
    const QString& said() const { return m_said; }

private:
    QProcess m_process;
    QString m_said;
};

} // namespace pm::test
