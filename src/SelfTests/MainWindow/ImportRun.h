#pragma once
// One import of an outside file into a folder, run on a worker of its own while the caller
// turns the main loop, with its outcome handed back to the main thread. Owns the worker, which
// it stops and joins when it goes. Main thread only.

#include "Foundation/BackgroundWork.h"

#include <QString>
#include <optional>

namespace pm {

class ImportRun {
public:
    struct Outcome {
        std::optional<QString> recording;   // the new recording's path; none when it failed
        QString reason;                     // the error's description
        bool isCancellation = false;        // the error is the import's CancellationError

        // "recording: <name>" or "failed: <reason>".
        QString description() const;
    };

    // Starts importing the source into the folder.
    ImportRun(const QString& source, const QString& folder);

    // Asks the import to stop; its outcome still arrives.
    void cancel() { m_work.requestStop(); }
    // Turns the main loop until the outcome has arrived or the seconds have passed; none then.
    std::optional<Outcome> wait(double seconds);

    // The outcome's description, or "no outcome".
    static QString description(const std::optional<Outcome>& outcome);

private:
    std::optional<Outcome> m_outcome;
    BackgroundWork m_work{QStringLiteral("ImportRun")};
};

} // namespace pm
