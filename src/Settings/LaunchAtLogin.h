#pragma once
// Whether the application starts when the user logs in: an autostart entry in the desktop's
// autostart folder that runs the program, written or removed on request and read back after.
// Owns nothing but the last state read. Main thread.

#include "Core/ActivityEntry.h"

#include <QObject>
#include <QString>

namespace pm {

class LaunchAtLogin : public QObject {
    Q_OBJECT

public:
    // $XDG_CONFIG_HOME/autostart/parleyminder.desktop
    static QString standardEntryPath();
    // The absolute path of the program users run.
    static QString standardProgramPath();

    // Reads the entry at once.
    LaunchAtLogin(QString entryPath, QString programPath, ActivityLogFunction log, QObject* parent = nullptr);
    // Over the standard entry and program, logging into the shared activity log.
    explicit LaunchAtLogin(QObject* parent = nullptr);

    // True while the entry exists and isn't turned off inside.
    bool isEnabled() const { return m_isEnabled; }
    // Writes or removes the entry; a failure is logged. Then reads the entry again and tells
    // observers, also when nothing changed, so that a switch follows the real state.
    void set(bool on);

Q_SIGNALS:
    void isEnabledChanged(bool isEnabled);

private:
    bool read() const;
    void write(bool on) const;

    QString m_entryPath;
    QString m_programPath;
    ActivityLogFunction m_log;
    bool m_isEnabled = false;
};

} // namespace pm
