#pragma once
// Every contact with the Claude Code command-line tool ("claude"): finding its executable,
// the command line for one prompt, the child's environment, one run with the transcript on
// standard input under a time limit that the calling task can cancel, reading its JSON
// answer, and its version. Holds nothing but the process-wide cache of the executable found.
// Any thread; locate, version and run block the calling thread.

#include "Foundation/AppErrorWithCases.h"
#include "Models/Effort.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace pm::ClaudeCode {

// One successful run.
struct Result {
    QString text;                       // trimmed of white space and line ends
    std::optional<double> duration;     // the tool's own, in seconds
    std::optional<qint64> inputTokens;  // cache writes and reads included
    std::optional<qint64> outputTokens;

    bool operator==(const Result&) const = default;
};

class Failure : public AppErrorWithCases {
public:
    enum class Kind { failed, unreadableOutput, timedOut, notInstalled };

    static Failure failed(QString message);        // the tool's message, or why it couldn't run
    static Failure unreadableOutput(QString start);  // the start of what it printed
    static Failure timedOut(qint64 minutes);
    static Failure notInstalled();

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    qint64 minutes() const { return m_minutes; }
    bool operator==(const Failure& other) const;
    QString localizedDescription() const override;

private:
    Failure(Kind kind, QString text, qint64 minutes);

    const char* caseName() const override;

    Kind m_kind;
    QString m_text;
    qint64 m_minutes;
};

// The executable found by the last automatic search; emptied only when the user asks to look again.
class LookupCache {
public:
    static LookupCache& shared();
    std::optional<QString> found() const;
    void store(std::optional<QString> path);
    void clear();

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_found;
};

// Where the tool is usually installed, in the order they are tried.
QStringList knownPlaces();

// The executable: the path set in Settings when it names one (nothing else is tried then),
// else the cached one, else the first of the places, else what the user's login shell finds.
std::optional<QString> locate(const QString& override, LookupCache& cache = LookupCache::shared(),
                              const QStringList& places = knownPlaces());

// What the tool prints for "--version", trimmed; none on any failure.
std::optional<QString> version(const QString& executable);

// The command line for one prompt; the prompt is always the last argument.
QStringList arguments(const QString& model, std::optional<Effort> effort, const QString& systemPrompt,
                      const QString& prompt);

// The environment without Claude Code's session variables and the program's keys; the base is
// read at the call, the program's own by default. Nothing is written to the process's.
QProcessEnvironment childEnvironment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment());

// Runs the tool once in the folder, in the child environment of the base. Throws Failure, or
// CancellationError when the calling task was cancelled (the tool's process group is ended
// then, and at the limit).
Result run(const QString& executable, const QStringList& arguments, const QString& input,
           const QString& workingDirectory, double timeout,
           const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment());

// Reads one finished run. Throws Failure.
Result parse(const QByteArray& output, const QByteArray& errors, int exitCode);

} // namespace pm::ClaudeCode
