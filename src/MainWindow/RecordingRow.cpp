#include "MainWindow/RecordingRow.h"

namespace pm {

QString RecordingRow::details(const RecordingLibrary::Item& recording, const QLocale& locale)
{
    //: %1 = the start time in the user's short time format, such as 14:03 or 2:03 PM
    QString text = tr("Started at %1").arg(locale.toString(recording.date.toLocalTime().time(), QLocale::ShortFormat));
    if (recording.duration) {
        //: Follows the start time and a dot; %1 = the length as minutes:seconds or hours:minutes:seconds, such as 47:12 or 1:02:30
        text += QStringLiteral(" · ") + tr("Duration of %1").arg(RecordingLibrary::formatDuration(*recording.duration));
    }
    return text;
}

} // namespace pm
