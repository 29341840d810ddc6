#pragma once
// Copies of the built program for the benchmarks that run it: fresh XDG folders shared by
// every copy started with them, offscreen, with the user defaults a case gives, and a copy
// whose diagnostics can be waited for.
// A copy still running at the end gets SIGTERM. Header-only; the benchmark's thread.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace pm::bench {

inline constexpr int kPatienceMs = 20000;

class Home {
public:
    explicit Home(const QString& loggingRules = QStringLiteral("parleyminder.app.launch.debug=true"))
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            m_environment.remove(name);
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                     "TMPDIR"}) {
            const QString folder = m_root.path() + "/" + variable;
            QDir().mkpath(folder);
            m_environment.insert(variable, folder);
        }
        // A socket's path must stay short.
        m_environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("QT_LOGGING_RULES", loggingRules);
    }
    const QProcessEnvironment& environment() const { return m_environment; }

    // The program's user defaults, as the settings file it reads at launch holds them.
    void writeDefaults(const QJsonObject& values) const
    {
        const QString folder = m_environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Parleyminder");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/com.northwick.parleyminder.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(values).toJson());
    }

    // Starts the program in these folders, its diagnostics on the process's read channel.
    void start(QProcess& program, const QStringList& arguments = {}) const
    {
        program.setProcessEnvironment(m_environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), arguments);
    }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_runtime{QStringLiteral("/tmp/pm-bench-XXXXXX")};
    QProcessEnvironment m_environment;
};

class Copy {
public:
    explicit Copy(const Home& home, const QStringList& arguments = {})
    {
        m_process.setProcessEnvironment(home.environment());
        m_process.setReadChannel(QProcess::StandardError);
        m_process.start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), arguments);
    }
    ~Copy()
    {
        const qint64 pid = m_process.processId();
        if (pid <= 0)
            return;
        ::kill(pid_t(pid), SIGTERM);
        if (!m_process.waitForFinished(kPatienceMs))
            m_process.kill();
    }

    // Waits until the diagnostics hold the text at or after the position; false after the
    // patience is spent.
    bool says(const QByteArray& text, qsizetype from = 0)
    {
        const QDeadlineTimer deadline(kPatienceMs);
        while (m_said.indexOf(text, from) < 0) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
            m_said += m_process.readAllStandardError();
        }
        return true;
    }
    bool launched() { return says("launched"); }
    bool finishedWell()
    {
        return m_process.waitForFinished(kPatienceMs) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    qint64 pid() const { return m_process.processId(); }
    qsizetype saidSize() const { return m_said.size(); }

private:
    QProcess m_process;
    QByteArray m_said;
};

} // namespace pm::bench
