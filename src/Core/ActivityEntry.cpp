/*
 * Maps the levels and categories of log entries to their stored names and titles, and back. Two
 * constant tables hold all the texts: going from a case to its text indexes a table by the enum's
 * value, going from a stored name to its case searches the table row by row. Titles are kept in
 * English and translated at each call, so they follow the translator installed at that moment.
 */
#include "Core/ActivityEntry.h"

#include "Foundation/TranslationContext.h"

#include <array>

namespace pm {

namespace {

// One row of the level table; the title is the English source text, which is also the key for its
// translation.
struct LevelName {
    ActivityEntry::Level level;
    const char* raw;
    const char* title;
};

struct CategoryName {
    ActivityEntry::Category category;
    const char* raw;
    const char* title;
};

// The rows must stand in the enum's declaration order, because nameOf() uses the value as index:
// warning is 2 and finds the third row. A level added to the enum needs its row at the same
// position.
constexpr std::array<LevelName, 4> kLevels{{
    {ActivityEntry::Level::info, "info", QT_TRANSLATE_NOOP("ActivityEntry", "Info")},
    {ActivityEntry::Level::success, "success", QT_TRANSLATE_NOOP("ActivityEntry", "Success")},
    {ActivityEntry::Level::warning, "warning", QT_TRANSLATE_NOOP("ActivityEntry", "Warning")},
    {ActivityEntry::Level::error, "error", QT_TRANSLATE_NOOP("ActivityEntry", "Error")},
}};

// Same rule as for the levels: recording is 2, so its row must be the third.
constexpr std::array<CategoryName, 6> kCategories{{
    {ActivityEntry::Category::app, "app", QT_TRANSLATE_NOOP("ActivityEntry", "App")},
    {ActivityEntry::Category::detection, "detection", QT_TRANSLATE_NOOP("ActivityEntry", "Detection")},
    {ActivityEntry::Category::recording, "recording", QT_TRANSLATE_NOOP("ActivityEntry", "Recording")},
    {ActivityEntry::Category::transcription, "transcription", QT_TRANSLATE_NOOP("ActivityEntry", "Transcription")},
    {ActivityEntry::Category::speakers, "speakers", QT_TRANSLATE_NOOP("ActivityEntry", "Speakers")},
    {ActivityEntry::Category::analysis, "analysis", QT_TRANSLATE_NOOP("ActivityEntry", "Analysis")},
}};

const LevelName& nameOf(ActivityEntry::Level level)
{
    return kLevels[static_cast<size_t>(level)];
}

const CategoryName& nameOf(ActivityEntry::Category category)
{
    return kCategories[static_cast<size_t>(category)];
}

// Must name the same context as the QT_TRANSLATE_NOOP marks above, or the lookup finds no
// translation and the titles stay English.
constexpr TranslationContext translated{"ActivityEntry"};

} // namespace

ActivityEntry ActivityEntry::make(Level level, Category category, QString message, std::optional<QString> details)
{
    // Dated in UTC, so entries keep their order when the local clock changes for summer time.
    return ActivityEntry{QUuid::createUuid(), QDateTime::currentDateTimeUtc(), level, category, std::move(message),
                         std::move(details)};
}

QString rawValue(ActivityEntry::Level level)
{
    return QLatin1String(nameOf(level).raw);
}

QString rawValue(ActivityEntry::Category category)
{
    return QLatin1String(nameOf(category).raw);
}

QString title(ActivityEntry::Level level)
{
    return translated(nameOf(level).title);
}

QString title(ActivityEntry::Category category)
{
    return translated(nameOf(category).title);
}

QString englishName(ActivityEntry::Level level)
{
    return QLatin1String(nameOf(level).title);
}

QString englishName(ActivityEntry::Category category)
{
    return QLatin1String(nameOf(category).title);
}

// The match is exact and case-sensitive: "warning" gives the level, "Warning" gives nullopt.
std::optional<ActivityEntry::Level> levelFromRaw(const QString& raw)
{
    for (const LevelName& name : kLevels) {
        if (raw == QLatin1String(name.raw))
            return name.level;
    }
    return std::nullopt;
}

std::optional<ActivityEntry::Category> categoryFromRaw(const QString& raw)
{
    for (const CategoryName& name : kCategories) {
        if (raw == QLatin1String(name.raw))
            return name.category;
    }
    return std::nullopt;
}

QList<ActivityEntry::Level> allLevels()
{
    // Comes in declaration order because the table does.
    QList<ActivityEntry::Level> levels;
    for (const LevelName& name : kLevels)
        levels.append(name.level);
    return levels;
}

QList<ActivityEntry::Category> allCategories()
{
    QList<ActivityEntry::Category> categories;
    for (const CategoryName& name : kCategories)
        categories.append(name.category);
    return categories;
}

} // namespace pm
