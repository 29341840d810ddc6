#pragma once
// Moves the folders of the former product name ("Murmurcastle") to the current one
// ("Parleyminder") at launch, merging where both exist, and makes two stored paths follow.
// Keeps no state; main thread, before the application object starts.

#include "Core/ActivityEntry.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class SingleInstance;

namespace FolderMigration {

inline constexpr char kFormerName[] = "Murmurcastle";
inline constexpr char kCurrentName[] = "Parleyminder";

// The parent folders that hold a folder under the product's name.
struct Locations {
    QString documents;           // the documents folder: the default recordings folder's parent
    QString logs;                // $XDG_STATE_HOME: holds <name>/Logs, the activity files
    QString applicationSupport;  // $XDG_DATA_HOME: holds <name>/Sessions, recordings in progress

    static Locations user();
};

struct StoredPaths {
    std::function<std::optional<QString>(const QString& key)> get;
    std::function<void(const std::optional<QString>& value, const QString& key)> set;

    static StoredPaths userDefaults();  // the standard defaults suite
    static StoredPaths inMemory();
};

struct ReportLine {
    QString message;
    ActivityEntry::Level level = ActivityEntry::Level::info;
    std::optional<QString> details;

    bool operator==(const ReportLine&) const = default;
};

// The launch step: the user's folders, the standard defaults, the shared single-instance
// lock and the shared activity log (category app).
void runAtLaunch();
// The same with each effect given; the lock is taken here when no other copy holds it.
void runAtLaunch(const Locations& locations, const StoredPaths& paths, SingleInstance& instance,
                 const ActivityLogFunction& log);

// Does the moves and says what happened, in order; records nothing itself.
QList<ReportLine> run(const Locations& locations, const StoredPaths& paths);

// A former folder in the application support or log parent (the documents folder isn't looked at).
bool needsMigration(const Locations& locations);

// The first free "<stem> <n>.<extension>" beside the path, n = 2, 3, …
QString freeURL(const QString& like);

} // namespace FolderMigration

} // namespace pm
