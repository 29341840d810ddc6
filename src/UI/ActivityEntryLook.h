#pragma once
// How the Activity window draws the log's levels and categories: the level menu's titles, the
// symbols and the level colours. Stateless; main thread (titles are translated).

#include "Core/ActivityEntry.h"

#include <QColor>
#include <QString>

class QPalette;

namespace pm::ActivityEntryLook {

// The level menu's item: the levels shown from this one up.
QString filterTitle(ActivityEntry::Level level);
QString symbolName(ActivityEntry::Level level);
QString symbolName(ActivityEntry::Category category);
// Info in the palette's secondary text colour, the others in their signal colours.
QColor color(ActivityEntry::Level level, const QPalette& palette);

} // namespace pm::ActivityEntryLook
