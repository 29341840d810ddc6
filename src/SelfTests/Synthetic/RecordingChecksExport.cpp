/*
 * Reads the mix and track files of an export back from disk and compares their tags, lengths,
 * activity and attendees with what went in. checkTags() holds each file against a table built by
 * expectedFiles(). The other two checks read the mix, make sure that the separate tracks don't
 * carry the same data, then tag the mix again without it and read once more, so they change the
 * mix on disk. Reads of tags and lengths go through waited(), which turns an exception or a
 * timeout into a fallback, so that a bad file becomes a failure line and the remaining checks
 * still run.
 */
#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/DoubleText.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Recording/MP4Metadata.h"
#include "Recording/RecordingTags.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace pm::RecordingChecks {

namespace {

// Applies to each blocking call by itself, not to a whole check.
constexpr double kLimit = 60;
// In seconds. It is half the difference between the 3.2 s and 3.0 s expected below, so a file with
// the other track's length is still caught.
constexpr double kDurationTolerance = 0.1;

using Attendees = QList<CalendarEvent::Attendee>;

// The operation's value, or the fallback when it throws or passes the limit.
template <typename Operation, typename Result = std::invoke_result_t<Operation&>>
Result waited(Operation operation, Result fallback)
{
    try {
        return SelfTest::blocking(kLimit, std::move(operation));
    } catch (const std::exception&) {
        // Callers choose a fallback that can't pass for a good result where a value is expected:
        // none for tags, 0 for a length.
        return fallback;
    }
}

QString name(const QString& path)
{
    return QFileInfo(path).fileName();
}

// What one exported file should hold: the identity is looked for both in the extended attributes
// and in the tags, the title in the tags, and the duration in seconds in the audio itself.
struct ExpectedFile {
    QString url;
    RecordingIdentity identity;
    QString title;
    double duration = 0;
};

QList<ExpectedFile> expectedFiles(const RecordingExporter::Output& output, const RecordingIdentity& identity)
{
    const QString base = QLatin1String(kBaseName);
    // The mix carries the recording's own identity and lasts as long as the longer track, the
    // microphone's 3.2 s. Lengths count from the common start of the tracks, not from the first
    // buffer: writeTracks() begins the microphone tone at 0.2 s and still 3.2 s is expected.
    QList<ExpectedFile> files{{output.mixURL, identity, base, 3.2}};
    for (const QString& track : output.trackURLs) {
        // The kind is told from the file name alone; a name without "Microphone" is taken for the
        // system audio.
        const bool microphone = name(track).contains(QLatin1String("Microphone"));
        const RecordedTrack::Kind kind = microphone ? RecordedTrack::Kind::microphone : RecordedTrack::Kind::systemAudio;
        // A track shares the recording's id and differs from the mix by its role.
        files.append({track, {identity.id, RecordingIdentity::Role::trackOf(kind)},
                      base + (microphone ? QStringLiteral(" - Microphone") : QStringLiteral(" - System Audio")),
                      microphone ? 3.2 : 3.0});
    }
    return files;
}

QString describeReading(const std::optional<RecordingTags::Reading>& reading)
{
    if (!reading)
        return QStringLiteral("nil");
    // Gives the id, the role and the title in brackets, with nil for a missing title, so that a
    // failure line shows which of them is off.
    return QLatin1Char('(') + reading->identity.idText() + QLatin1Char(' ') + reading->identity.role.rawValue()
           + QStringLiteral(", ") + (reading->title ? CheckTexts::quoted(*reading->title) : QStringLiteral("nil"))
           + QLatin1Char(')');
}

// Used for failure lines: it shows which metadata items the file does hold when its tags don't
// read as expected. Items with an empty identifier are left out, and a file without readable
// metadata gives an empty list.
QStringList identifiers(const QString& path)
{
    const std::optional<QList<MP4MetadataItem>> items = MP4Metadata::read(path);
    QStringList result;
    for (const MP4MetadataItem& item : items.value_or(QList<MP4MetadataItem>{})) {
        if (const QString identifier = item.identifier(); !identifier.isEmpty())
            result.append(identifier);
    }
    return result;
}

double duration(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    // Frames divided by frames per second; a rate of 0 gives a length of 0 instead of a division
    // by zero.
    return file.sampleRate() > 0 ? double(file.frameCount()) / file.sampleRate() : 0;
}

// Adds up to three messages for one file and returns nothing; checkTags() tells success from the
// list not having grown.
void checkFile(const ExpectedFile& file, QStringList& messages)
{
    const QString fileName = name(file.url);
    if (RecordingIdentity::read(file.url) != file.identity)
        messages.append(fileName + QStringLiteral(": extended attributes"));
    const std::optional<RecordingTags::Reading> reading =
        waited([url = file.url] { return RecordingTags::read(url); }, std::optional<RecordingTags::Reading>());
    // A missing reading, a wrong identity and a wrong title share one message. The file's metadata
    // is read again here, so a good file doesn't pay for the second read.
    if (!reading || reading->identity != file.identity || reading->title != file.title) {
        const QStringList inFile = waited([url = file.url] { return identifiers(url); }, QStringList());
        messages.append(fileName + QStringLiteral(": tags ") + describeReading(reading) + QStringLiteral(", in the file: ")
                        + CheckTexts::list(inFile));
    }
    // An unreadable file counts as 0 s, which is far outside the tolerance and so is reported here
    // as well.
    const double lasts = waited([url = file.url] { return duration(url); }, 0.0);
    if (std::abs(lasts - file.duration) > kDurationTolerance)
        messages.append(fileName + QStringLiteral(": lasts ") + DoubleText::text(lasts) + QStringLiteral(" s"));
}

// None when the file carries no activity, and also when reading it throws or runs out of time.
std::optional<MicrophoneActivity> readActivity(const QString& path)
{
    return waited([path] { return RecordingTags::readActivity(path); }, std::optional<MicrophoneActivity>());
}

// Wrapped in an optional so that a failed read, which gives none, can be told from an empty list.
std::optional<Attendees> readAttendees(const QString& path)
{
    return waited([path] { return std::optional(RecordingTags::readAttendees(path)); }, std::optional<Attendees>());
}

// Tags the mix again without an activity or attendees, which must keep those it carries;
// the error's description when that fails.
std::optional<QString> tagAgain(const QString& mix, const RecordingIdentity& identity)
{
    try {
        // The lambda holds its own copies of the path and the identity. The activity is passed as
        // none and the attendees as an empty list.
        SelfTest::blocking(kLimit, [mix, identity] {
            RecordingTags::write(identity, QLatin1String(kBaseName), mix, std::nullopt, {});
        });
        return std::nullopt;
    } catch (const std::exception& error) {
        return AppError::description(error);
    }
}

} // namespace

int checkTags(const RecordingExporter::Output& output, const RecordingIdentity& identity)
{
    const QList<ExpectedFile> files = expectedFiles(output, identity);
    QStringList messages;
    SelfTest::SuiteRun run;
    for (const ExpectedFile& file : files) {
        const qsizetype before = messages.size();
        checkFile(file, messages);
        // Counts files, not messages: a file with three faults is one failure of the total.
        run.count(messages.size() == before);
    }
    for (const QString& message : messages)
        SelfTest::print(QStringLiteral("FAIL tags: ") + message);
    return run.finish({QStringLiteral("Tags: {passed}/{total} files tagged")});
}

int checkMicrophoneActivity(const RecordingExporter::Output& output, const RecordingIdentity& identity)
{
    // Without an activity there is nothing to compare with the files, so the check ends here as
    // failed.
    if (!output.activity) {
        SelfTest::print(QStringLiteral("FAIL microphone activity: none told from the tracks"));
        return 1;
    }
    const MicrophoneActivity& activity = *output.activity;
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("microphone activity")));
    // The stretches where the microphone sounds alone. writeTracks() runs its tone from 0.2 to 3.2
    // s, while the system tone pauses from 1.0 to 2.0 s and stops at 3.0 s; where both sound at
    // equal strength, nobody is taken to speak.
    const std::optional<QString> text = mismatch(activity, {{1.0, 2.0}, {3.0, 3.2}});
    checks.check(!text, QStringLiteral("from the tracks"), [&text] { return *text; });
    // Encoding rounds to hundredths of a second, so the files are compared with this decoded copy
    // and not with the activity as detected.
    const std::optional<MicrophoneActivity> decoded = MicrophoneActivity::fromData(activity.encoded());
    checks.check(decoded.has_value(), QStringLiteral("doesn't decode as encoded"));
    const std::optional<MicrophoneActivity> read = readActivity(output.mixURL);
    checks.check(decoded && read && read == decoded, QStringLiteral("read back from the mix"),
                 [&] { return describe(read) + QStringLiteral(", saved: ") + describe(decoded); });
    // The activity belongs in the mix alone.
    for (const QString& track : output.trackURLs) {
        const std::optional<MicrophoneActivity> carried = readActivity(track);
        checks.check(!carried, name(track) + QStringLiteral(" carries an activity"), [&carried] { return describe(carried); });
    }
    // The second read makes sense after a successful write, so a failed one is reported in its
    // place.
    if (const std::optional<QString> failure = tagAgain(output.mixURL, identity))
        checks.check(false, QStringLiteral("tagging again failed"), *failure);
    else {
        const std::optional<MicrophoneActivity> again = readActivity(output.mixURL);
        checks.check(again == decoded, QStringLiteral("lost by tagging again"), [&again] { return describe(again); });
    }
    return checks.suiteRun().finish(SelfTest::Summary::passedOrFailures(
        QStringLiteral("Microphone activity"), QStringLiteral(" (") + describe(activity) + QLatin1Char(')')));
}

int checkAttendees(const RecordingExporter::Output& output, const RecordingIdentity& identity)
{
    const Attendees expected = syntheticAttendees();
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("attendees")));
    const std::optional<Attendees> read = readAttendees(output.mixURL);
    checks.check(read == expected, QStringLiteral("read back from the mix"), [&read] { return CheckTexts::attendees(read); });
    for (const QString& track : output.trackURLs) {
        const std::optional<Attendees> carried = readAttendees(track);
        // No answer and an empty list both count as carrying none.
        checks.check(!carried || carried->isEmpty(), name(track) + QStringLiteral(" carries attendees"));
    }
    if (const std::optional<QString> failure = tagAgain(output.mixURL, identity))
        checks.check(false, QStringLiteral("tagging again failed"), *failure);
    else {
        const std::optional<Attendees> again = readAttendees(output.mixURL);
        checks.check(again == expected, QStringLiteral("lost by tagging again"),
                     [&again] { return CheckTexts::attendees(again); });
    }
    // From here on the encoding is checked in memory, without the files.
    const QByteArray encoding = RecordingTags::encodeAttendees(expected);
    checks.check(RecordingTags::decodeAttendees(encoding) == expected, QStringLiteral("encoding doesn't round-trip"),
                 [&encoding] { return QString::fromUtf8(encoding); });
    checks.check(!RecordingTags::decodeAttendees(R"({"v":2,"a":[]})"), QStringLiteral("a later version was read"));
    checks.check(!RecordingTags::decodeAttendees("nonsense"), QStringLiteral("nonsense was read"));
    // The first entry has an empty name and no address and must vanish; the second is kept with
    // its name alone.
    const std::optional<Attendees> sample = RecordingTags::decodeAttendees(R"({"v":1,"a":[{"n":""},{"n":"Grace"}]})");
    checks.check(sample == Attendees{{QStringLiteral("Grace"), std::nullopt}},
                 QStringLiteral("an attendee with neither name nor address was kept"));
    return checks.suiteRun().finish(SelfTest::Summary::passedOrFailures(QStringLiteral("Attendees")));
}

} // namespace pm::RecordingChecks
