#pragma once
// Collects what a fake or a logging function of the transcription checks received, from any
// number of threads at once, and hands the code under test a logging function. Owns the
// collected values behind its lock; appended to from the work under test, read (as a copy) on
// the checks' thread.

#include "Foundation/LockedValues.h"
#include "Transcription/TranscriptionService.h"

#include <QList>
#include <concepts>
#include <memory>

namespace pm {

using LogLine = TranscriptionService::LogLine;

template <typename T>
class Recorder : public LockedValues<T>, public std::enable_shared_from_this<Recorder<T>> {
public:
    QList<T> collected() const { return this->list(); }

    // A logging function for the code under test that appends each line; it keeps the recorder
    // alive, as work that outlived its wait may still log.
    ActivityLogFunction logger()
        requires std::same_as<T, LogLine>
    {
        return [self = this->shared_from_this()](ActivityEntry::Level level, const QString& message,
                                                 const std::optional<QString>& details) {
            self->append(LogLine{level, message, details});
        };
    }
};

} // namespace pm
