#pragma once
// Whether the application starts when the user logs in: an autostart entry in the desktop's
// autostart folder that runs the program, written or removed on request and read back after.
// Owns the last state read and the background work that writes the entry, off the main
// thread and in the order asked; going away, it waits for the last state asked to be written.
// Main thread.

#include "Core/ActivityEntry.h"
#include "Foundation/BackgroundWork.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class LaunchAtLogin : public QObject {
    Q_OBJECT

public:
    // Writes (on) or removes (off) the entry; throws the FileError. Called off the main thread.
    using Write = std::function<void(const QString& entryPath, const QString& programPath, bool on)>;

    // $XDG_CONFIG_HOME/autostart/parleyminder.desktop
    static QString standardEntryPath();
    // The absolute path of the program users run.
    static QString standardProgramPath();
    // The entry written for the program, or removed.
    static void writeEntry(const QString& entryPath, const QString& programPath, bool on);

    // Reads the entry at once.
    LaunchAtLogin(QString entryPath, QString programPath, ActivityLogFunction log, QObject* parent = nullptr,
                  Write write = writeEntry);
    // Over the standard entry and program, logging into the shared activity log.
    explicit LaunchAtLogin(QObject* parent = nullptr);

    // True while the entry exists and isn't turned off inside, as last read.
    bool isEnabled() const { return m_isEnabled; }
    // Writes or removes the entry in the background; a failure is logged. Then reads the
    // entry again and tells observers, also when nothing changed, so that a switch follows
    // the real state. Sets made while a write runs are written after it, the last one last.
    void set(bool on);

Q_SIGNALS:
    void isEnabledChanged(bool isEnabled);

private:
    // What the writes asked for and not yet done; shared with the job writing them.
    struct Wishes;
    struct Outcome {
        QStringList failures;
        bool isEnabled = false;
    };

    static bool read(const QString& entryPath);
    void finish(const Outcome& outcome);

    QString m_entryPath;
    QString m_programPath;
    ActivityLogFunction m_log;
    Write m_write;
    bool m_isEnabled = false;
    std::shared_ptr<Wishes> m_wishes;
    // Last: joined first, while what its job reads is still here.
    BackgroundWork m_work{QStringLiteral("launch at login")};
};

} // namespace pm
