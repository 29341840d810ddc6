#pragma once
// A countdown or a running job of the app model's jobs, found again under its recording's
// current key (moves re-key it) and known to have ended once its table no longer holds it.
// Holds the countdown's cancel or the job's stop source. Main thread.

#include "Foundation/Countdowns.h"
#include "Library/MovedPaths.h"

#include <QHash>
#include <QString>
#include <memory>
#include <stop_token>

namespace pm {

struct JobTask {
    QString recording;                        // standardized; follows moves
    Countdowns::Cancel cancelCountdown;       // countdowns
    std::shared_ptr<std::stop_source> stop;   // jobs

    using Handle = std::shared_ptr<JobTask>;

    // The table under its entries' new keys, the first entry met keeping a key; the tasks
    // kept follow their recordings, so that a countdown starts its job for the new path and a
    // job's outcome lands where its recording now is.
    template <typename Key, typename Rekey>
    static QHash<Key, Handle> followed(const QHash<Key, Handle>& table, const MovedPaths& places, Rekey rekey)
    {
        QHash<Key, Handle> moved;
        moved.reserve(table.size());
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            const Key key = rekey(it.key());
            if (moved.contains(key))
                continue;
            it.value()->recording = places.ofKey(it.value()->recording);
            moved.insert(key, it.value());
        }
        return moved;
    }

    // The recording's file name without its extension, in curly quotes, for log lines.
    static QString quoted(const QString& recording);
};

} // namespace pm
