// "Recording names": the reader of recording file names and the duration text, without the disk.

#include "SelfTests/MainWindow/MainWindowNameChecks.h"

#include "Library/RecordingLibrary.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <limits>

namespace pm {

namespace {

// Feeds fixed names to the name parser and the track reader, and fixed seconds to the duration
// formatter, and compares what comes back. A name that can't be read is no error here: the parser
// returns the whole name as title without a date, and the track reader returns nothing.
QString readingText(const RecordingName::Reading& reading)
{
    return QStringLiteral("(%1, %2)").arg(CheckTexts::quoted(reading.title), MainWindowChecks::dateText(reading.date));
}

} // namespace

void MainWindowNameChecks::checkNames()
{
    SelfTest::print(QStringLiteral("Recording names"));
    const RecordingLibrary::NameParser parser;
    // The start expected from both dated names below: the "14.03" in a file name is read as local
    // time, 14:03.
    const QDateTime started = localDate(2026, 9, 26, 14, 3);

    const auto meetReading = parser.parse(meet());
    check(meetReading.title == QStringLiteral("Google Meet") && meetReading.date == started,
           QStringLiteral("\"2026-09-26 14.03 Google Meet\": the call name, started 2026-09-26 14:03"),
           [&] { return readingText(meetReading); });

    // Nothing is left for a title once the date is read, so the whole name serves as title, and
    // the date is still set.
    const auto dateOnly = parser.parse(QStringLiteral("2026-09-26 14.03"));
    check(dateOnly.title == QStringLiteral("2026-09-26 14.03") && dateOnly.date == started,
           QStringLiteral("a date without call name: titled by the file name"),
           [&] { return readingText(dateOnly); });

    const auto undated = parser.parse(QStringLiteral("Interview"));
    check(undated.title == QStringLiteral("Interview") && !undated.date,
           QStringLiteral("no date in front: titled by the file name, no date"));

    // A day that doesn't exist, an hour past 23, and a date with the day first. A front part that
    // merely looks like a date must stay in the title, so nothing of the name is lost.
    for (const QString& name : {QStringLiteral("2026-02-30 10.00 Standup"), QStringLiteral("2026-09-26 25.00 Late"),
                                QStringLiteral("26-09-2026 14.03 Zoom")}) {
        const auto reading = parser.parse(name);
        check(reading.title == name && !reading.date, u'"' + name + QStringLiteral("\" has no valid date"),
               [&] { return readingText(reading); });
    }

    const auto microphone = RecordingName::track(meet() + QStringLiteral(" - Microphone"));
    check(microphone && microphone->kind == RecordedTrack::Kind::microphone
               && microphone->recordingNames == QStringList{meet()},
           QStringLiteral("\"\u2026 - Microphone\" is the microphone track of \"\u2026\""));

    // The 3 can belong to the recording's name or number the track itself, so both readings are
    // returned. Their order is compared too: the name with the number comes first.
    const auto numbered = RecordingName::track(meet() + QStringLiteral(" - System Audio 3"));
    check(numbered && numbered->kind == RecordedTrack::Kind::systemAudio
               && numbered->recordingNames == QStringList{meet() + QStringLiteral(" 3"), meet()},
           QStringLiteral("\"\u2026 - System Audio 3\" goes with \"\u2026 3\", else \"\u2026\""));

    // The track ending must close the name, apart from a number: a longer word, text after it, or
    // no ending at all gives no track.
    for (const QString& name : {meet() + QStringLiteral(" - Microphones"), meet() + QStringLiteral(" - Microphone test"),
                                meet()})
        check(!RecordingName::track(name), u'"' + name + QStringLiteral("\" isn't a track"));

    QStringList durations;
    // Seconds are cut, not rounded: 59.9 gives 0:59. 3723 is 1 hour, 2 minutes and 3 seconds, so
    // 1:02:03, with hours shown just when there are some. Not-a-number reads 0:00.
    for (const double seconds : {0.0, 59.9, 65.0, 3723.0, std::numeric_limits<double>::quiet_NaN()})
        durations.append(RecordingLibrary::formatDuration(seconds));
    check(durations == QStringList{QStringLiteral("0:00"), QStringLiteral("0:59"), QStringLiteral("1:05"),
                                    QStringLiteral("1:02:03"), QStringLiteral("0:00")},
           QStringLiteral("durations read 0:00, 0:59, 1:05, 1:02:03"), [&] { return CheckTexts::list(durations); });
}

} // namespace pm
