#pragma once
// Which entries of the activity log the Activity window shows: search words that must all
// occur, one category or all, and the lowest level shown. A value; main thread (filtering
// goes through the window model's search index).

#include "Core/ActivityEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class ActivitySearchIndex;

struct ActivityFilter {
    QString searchText;
    std::optional<ActivityEntry::Category> category;
    ActivityEntry::Level minimumLevel = ActivityEntry::Level::info;

    // The search text split at any white space, empty pieces dropped.
    QStringList searchTerms() const;
    // The entries that pass, in their given order.
    QList<ActivityEntry> apply(const QList<ActivityEntry>& entries, ActivitySearchIndex& index) const;

    bool operator==(const ActivityFilter&) const = default;
};

} // namespace pm
