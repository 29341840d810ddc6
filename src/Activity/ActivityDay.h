#pragma once
// One day section of the Activity window's list: the entries of one local calendar day, in
// log order, and the section's title. A value; main thread (titles read the current date).

#include "Core/ActivityEntry.h"

#include <QDate>
#include <QList>
#include <QString>

namespace pm {

struct ActivityDay {
    QDate start;  // the local day; its midnight begins the section
    QList<ActivityEntry> entries;

    // Sections of entries whose dates never go backwards; none for no entries.
    static QList<ActivityDay> group(const QList<ActivityEntry>& entries);
    // What group() gives for the grouped entries followed by these, or without their first
    // `count`: the sections of the other entries stay as they are.
    static void append(QList<ActivityDay>& days, const QList<ActivityEntry>& entries);
    static void dropFirst(QList<ActivityDay>& days, qsizetype count);

    // "Today", "Yesterday", else the long date of the current locale.
    QString title() const;
    QString title(const QDate& today) const;

    bool operator==(const ActivityDay&) const = default;
};

} // namespace pm
