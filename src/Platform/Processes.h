#pragma once
// Running an outside program to its end: a QProcess whose child leads its own process group
// with default signal dispositions and an empty signal mask; its standard input is written
// and its standard error read on threads of their own, its output on the calling thread. The
// time limit and a cancel of the calling thread's task end the whole group (SIGTERM, SIGKILL
// after a grace) and close our ends of the pipes. Owns nothing between runs; any thread.

#include "Foundation/AppError.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm::Processes {

inline constexpr double kTerminationGrace = 2.0;

struct Launch {
    QString executable;
    QStringList arguments;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory;          // empty: the program's own
    std::optional<QByteArray> input;   // written, then closed; none: the null device
    bool keepsErrors = true;           // false: standard error goes to the null device
    double timeout = 0;                // seconds from the launch
    double grace = kTerminationGrace;  // seconds between SIGTERM and SIGKILL
};

struct Outcome {
    QByteArray output;
    QByteArray errors;
    int exitCode = 0;  // the signal's number when a signal ended the child
    bool exitedNormally = false;
    bool timedOut = false;
};

// The program could not be started: the system's description of the error alone ("No such
// file or directory"), never the name of the call that failed.
class LaunchFailure : public AppError {
public:
    explicit LaunchFailure(QString reason) : m_reason(std::move(reason)) {}
    const QString& reason() const { return m_reason; }
    QString localizedDescription() const override { return m_reason; }

private:
    QString m_reason;
};

// Runs the program once and waits for it and its pipes. Throws LaunchFailure, or
// CancellationError when the task was cancelled, even when the program had finished.
Outcome run(const Launch& launch);

} // namespace pm::Processes
