/*
 * Makes a microphone track and a system track out of sine tones, has the exporter mix and tag
 * them, and hands the output to the three checks of an exported recording. Both writers get the
 * same start time, and buffers are stamped relative to it, which is what lines the tracks up. The
 * times of the tones determine the lengths and the speech intervals that those checks expect, so
 * they have to change together. An exception on the way is printed and ends the run with status 1.
 */
#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/DoubleText.h"
#include "Foundation/HostTime.h"
#include "Platform/Files.h"
#include "Recording/TrackWriter.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QUuid>
#include <cmath>
#include <numbers>

namespace pm::RecordingChecks {

namespace {

constexpr double kExportLimit = 60;

// Filled by position in writeTracks(), so the order of the fields matters. Times are in seconds
// from the start of the recording.
struct Tone {
    double frequency = 0;
    double first = 0;         // seconds
    double end = 0;           // buffers start before it
    qint64 framesPerBuffer = 0;
    double silentFrom = 0;    // no buffers start in [silentFrom, silentTo)
    double silentTo = 0;
};

void write(TrackWriter& writer, const Tone& tone, quint64 start)
{
    const double rate = writer.sampleRate();
    const int channels = writer.channels();
    // One buffer of interleaved samples, filled anew for each append().
    std::vector<float> samples(size_t(tone.framesPerBuffer * channels));
    // n counts frames from the start of the recording, so the sine keeps its phase across a pause.
    // The last buffer may run past the end: at 44100 Hz, with 512 frames from 0.1 s on, it starts
    // at frame 131898 and ends about 2.5 ms after 3.0 s.
    for (auto n = qint64(tone.first * rate); double(n) / rate < tone.end; n += tone.framesPerBuffer) {
        const double t = double(n) / rate;
        // With both bounds 0 this is never true, so such a tone has no pause.
        if (t >= tone.silentFrom && t < tone.silentTo)
            continue;
        for (qint64 k = 0; k < tone.framesPerBuffer; ++k) {
            const auto sample = float(std::sin(double(n + k) * 2 * std::numbers::pi * tone.frequency / rate) * 0.5);
            for (int c = 0; c < channels; ++c)
                samples[size_t(k * channels + c)] = sample;
        }
        // The stamp is in nanoseconds: a buffer at 0.2 s gets start + 200000000. A skipped buffer
        // leaves a hole in the stamps and no samples of silence.
        writer.append({samples.data(), tone.framesPerBuffer, channels, int(rate)}, start + quint64(t * 1e9));
    }
}

QString kindWord(RecordedTrack::Kind kind)
{
    return kind == RecordedTrack::Kind::microphone ? QStringLiteral("Microphone") : QStringLiteral("System Audio");
}

} // namespace

QList<CalendarEvent::Attendee> syntheticAttendees()
{
    // One attendee with an address and one without, so that both forms pass through the tags.
    return {{QStringLiteral("Ada Lovelace"), QStringLiteral("ada.lovelace@example.com")},
            {QStringLiteral("Grace"), std::nullopt}};
}

QList<RecordedTrack> writeTracks(const QString& sessionFolder)
{
    const quint64 start = HostTime::now();
    TrackWriter microphone(sessionFolder + QStringLiteral("/microphone.caf"), 48000, 1, start);
    TrackWriter system(sessionFolder + QStringLiteral("/system.caf"), 44100, 2, start);
    // The tones are laid out so that the microphone sounds alone from 1.0 to 2.0 s and from 3.0 to
    // 3.2 s, the two intervals the activity check looks for.
    write(microphone, {1000, 0.2, 3.2, 480, 0, 0}, start);
    write(system, {440, 0.1, 3.0, 512, 1.0, 2.0}, start);
    const TrackSummary microphoneSummary = microphone.finish();
    const TrackSummary systemSummary = system.finish();
    return {{RecordedTrack::Kind::microphone, microphoneSummary}, {RecordedTrack::Kind::systemAudio, systemSummary}};
}

void printTracks(const QList<RecordedTrack>& tracks)
{
    for (const RecordedTrack& track : tracks) {
        const TrackSummary& summary = track.summary;
        SelfTest::print(kindWord(track.kind) + QStringLiteral(": %1 buffers, ").arg(summary.bufferCount)
                        + QString::number(double(summary.frameCount) / summary.sampleRate, 'f', 3)
                        + QStringLiteral(" s, peak ") + DoubleText::text(summary.peak));
    }
}

int runSynthetic()
{
    try {
        // A new private folder each run: a fixed name in a shared folder could be anyone's.
        const QString root = SelfTest::TemporaryRoot(QStringLiteral("synthetic")).path();
        Files::makePrivateFolder(root);
        const QString session = root + QStringLiteral("/session");
        Files::makeFolder(session);
        const QList<RecordedTrack> tracks = writeTracks(session);
        printTracks(tracks);
        const RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
        const QList<CalendarEvent::Attendee> attendees = syntheticAttendees();
        // Everything is captured by copy, so the operation doesn't depend on the locals of this
        // function.
        const RecordingExporter::Output output = SelfTest::blocking(kExportLimit, [=] {
            return RecordingExporter::exportRecording(tracks, session, root, QLatin1String(kBaseName), true, identity,
                                                      attendees);
        });
        SelfTest::print(QStringLiteral("Mixed file: ") + output.mixURL);
        for (const QString& track : output.trackURLs)
            SelfTest::print(QStringLiteral("Track file: ") + track);
        // A plain | runs all three checks even after a failure, where || would stop at the first,
        // and gives 0 only if each returned 0. The language leaves the order of the calls open, so
        // none may count on another having run.
        return checkTags(output, identity) | checkMicrophoneActivity(output, identity) | checkAttendees(output, identity);
    } catch (const std::exception& error) {
        SelfTest::print(QStringLiteral("error: ") + AppError::description(error));
        return 1;
    }
}

} // namespace pm::RecordingChecks
