#pragma once
// Which recording a companion file (an edited copy, an answer) belongs to: the one whose
// base name, followed by " - ", begins the file's name, the longest such name winning, so
// that "X - Y - Summary" belongs to the recording "X - Y" and not to "X".
// Stateless; any thread.

#include <QLatin1StringView>
#include <QSet>
#include <QString>

namespace pm::RecordingCompanions {

// Between a recording's base name and the rest of a companion's name.
inline constexpr QLatin1StringView kSeparator{" - "};

// The longest base name among the recordings (and `also`) that, followed by " - " and at
// least one more character, begins the name (a file name without its extension); empty
// when there is none.
QString owner(const QString& name, const QSet<QString>& recordings, const QString& also = {});

} // namespace pm::RecordingCompanions
