#pragma once
// One entry of the activity log: what happened, when, how serious, in which area.
// A plain value; any thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace pm {

struct ActivityEntry {
    enum class Level { info, success, warning, error };
    enum class Category { app, detection, recording, transcription, speakers, analysis };

    QUuid id;
    QDateTime date;
    Level level = Level::info;
    Category category = Category::app;
    QString message;
    std::optional<QString> details;

    // A new entry with a fresh id, dated now.
    static ActivityEntry make(Level level, Category category, QString message,
                              std::optional<QString> details = std::nullopt);

    bool operator==(const ActivityEntry&) const = default;
};

} // namespace pm

// Lists of entries grow by moving memory, not entry by entry (the log's lock is held meanwhile).
Q_DECLARE_TYPEINFO(pm::ActivityEntry, Q_RELOCATABLE_TYPE);

namespace pm {

QString rawValue(ActivityEntry::Level level);
QString rawValue(ActivityEntry::Category category);
QString title(ActivityEntry::Level level);
QString title(ActivityEntry::Category category);
// The untranslated English title, for texts that read the same in every interface language.
QString englishName(ActivityEntry::Level level);
QString englishName(ActivityEntry::Category category);
std::optional<ActivityEntry::Level> levelFromRaw(const QString& raw);
std::optional<ActivityEntry::Category> categoryFromRaw(const QString& raw);

// Every case, in declaration order.
QList<ActivityEntry::Level> allLevels();
QList<ActivityEntry::Category> allCategories();

// How components whose logging the checks observe log: level, message, optional details.
// The production default records into the shared log under the component's category.
using ActivityLogFunction =
    std::function<void(ActivityEntry::Level, const QString& message, const std::optional<QString>& details)>;

} // namespace pm
