#include "MainWindow/Sidebar/RecordingRow.h"

namespace pm {

namespace {

const QString kSeparator = QStringLiteral(" · ");

} // namespace

QString RecordingRow::details(const RecordingLibrary::Item& recording, const QLocale& locale)
{
    return detailLines(recording, locale, LocalDays(), [](const QString&) { return true; }).join(kSeparator);
}

QStringList RecordingRow::detailLines(const RecordingLibrary::Item& recording, const QLocale& locale,
                                      const LocalDays& calendar, const std::function<bool(const QString& line)>& fits)
{
    const QTime start = recording.date.isValid() ? calendar.timeOf(recording.date.toMSecsSinceEpoch()) : QTime();
    //: %1 = the start time in the user's short time format, such as 14:03 or 2:03 PM
    QStringList parts = {tr("Started at %1").arg(locale.toString(start, QLocale::ShortFormat))};
    if (recording.duration) {
        //: Follows the start time and a dot; %1 = the length as minutes:seconds or hours:minutes:seconds, such as 47:12 or 1:02:30
        parts.append(tr("Duration of %1").arg(RecordingLibrary::formatDuration(*recording.duration)));
    }
    const QString line = parts.join(kSeparator);
    return fits(line) ? QStringList{line} : parts;
}

} // namespace pm
