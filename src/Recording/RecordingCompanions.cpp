/*
 * Tests the text before successive separators from left to right, so the last match kept is the
 * longest base name.
 */
#include "Recording/RecordingCompanions.h"

namespace pm::RecordingCompanions {

QString owner(const QString& name, const QSet<QString>& recordings, const QString& also)
{
    QString found;
    // Steps on by one character, so overlapping separators, as in " - - ", are both tried.
    for (qsizetype at = name.indexOf(kSeparator); at >= 0; at = name.indexOf(kSeparator, at + 1)) {
        if (name.size() <= at + kSeparator.size())
            break;
        const QString prefix = name.left(at);
        if (prefix == also || recordings.contains(prefix))
            found = prefix;
    }
    return found;
}

} // namespace pm::RecordingCompanions
