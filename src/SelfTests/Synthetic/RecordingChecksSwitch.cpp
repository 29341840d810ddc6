/*
 * Writes one microphone track from buffers at three sample rates, with a hole between the first
 * two, and checks that length, loudness and pitch come out as if the input had never changed.
 * runSteps() feeds the writer, finishes it and collects each problem as a text;
 * checkMicrophoneSwitch() turns those texts into failed checks. Length and levels come from the
 * writer's summary and the pitch from the file itself, so both need finish() to have been called.
 */
#include "SelfTests/Synthetic/RecordingChecks.h"

#include "Foundation/AppError.h"
#include "Foundation/DoubleText.h"
#include "Foundation/HostTime.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Files.h"
#include "Recording/TrackWriter.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QStringList>
#include <cmath>
#include <numbers>

namespace pm::RecordingChecks {

namespace {

constexpr int kWriterRate = 48000;
// The whole track in seconds, with the gap from 1.0 to 1.1 s included.
constexpr double kLength = 3.0;
constexpr float kToneLevel = 0.354f;  // the RMS of a sine of amplitude 0.5

// A buffer belongs to the stretch if it starts at or after from and before to, in seconds of the
// recording.
struct Stretch {
    int sampleRate = 0;
    double from = 0;
    double to = 0;
};

// A 1 kHz tone of amplitude 0.5, in 10 ms buffers stamped with their place on the host clock.
void feed(TrackWriter& writer, const Stretch& stretch, quint64 start)
{
    const int rate = stretch.sampleRate;
    const int channels = writer.channels();
    // 480, 240 or 160 frames, depending on the rate.
    const qint64 frames = rate / 100;
    std::vector<float> samples(size_t(frames * channels));
    // n counts frames at the stretch's own rate from the start of the recording, not of the
    // stretch: 1.1 s at 24000 Hz is frame 26400. The tone's phase therefore follows the clock and
    // carries on over a change of rate.
    for (qint64 n = qint64(std::floor(stretch.from * rate)); double(n) / rate < stretch.to; n += frames) {
        for (qint64 k = 0; k < frames; ++k) {
            const float sample = float(0.5 * std::sin(2 * std::numbers::pi * 1000 * double(n + k) / rate));
            for (int c = 0; c < channels; ++c)
                samples[size_t(k * channels + c)] = sample;
        }
        // Frame 26400 at 24000 Hz becomes 1.1e9 ns. The gap exists in these stamps alone; no
        // silent buffers are fed for it.
        const auto nanoseconds = quint64(double(n) / rate * 1e9);
        writer.append({samples.data(), frames, channels, rate}, start + nanoseconds);
    }
}

void checkLengthAndLevels(const TrackSummary& summary, QStringList& failures)
{
    const double length = double(summary.frameCount) / summary.sampleRate;
    // Were the gap closed up, the track would last 2.9 s and miss by 0.1 s, twice what is allowed.
    if (std::abs(length - kLength) > 0.05)
        failures.append(QStringLiteral("lasts ") + DoubleText::text(length) + QStringLiteral(" s, not 3 s"));
    // One time in each stretch, so each input rate is measured.
    for (const double time : {0.5, 1.5, 2.5}) {
        const float measured = level(summary, time);
        // A time outside the series gives -1, which also fails here.
        if (std::abs(measured - kToneLevel) > 0.04f)
            failures.append(QStringLiteral("the tone at ") + DoubleText::text(time) + QStringLiteral(" s measures ")
                            + DoubleText::text(measured) + QStringLiteral(", not 0.354"));
    }
    // The middle of the gap, away from the tone on either side.
    const float gap = level(summary, 1.05);
    if (gap > 0.01f)
        failures.append(QStringLiteral("the gap at 1.05 s isn't silent: ") + DoubleText::text(gap));
}

// The tone's pitch in three windows, from the zero crossings of the file read back.
void checkPitch(const TrackSummary& summary, QStringList& failures)
{
    AudioFile file = AudioFile::open(summary.url);
    const int channels = file.channels();
    const std::vector<float> samples = file.decodeAll();
    // Frames, not samples: the decoded channels are interleaved.
    const qint64 length = qint64(samples.size()) / channels;
    // Each window lies within one stretch, at least 0.1 s from its ends, so a change of rate can't
    // disturb the count.
    for (const auto& [from, to] : {std::pair{0.2, 0.8}, {1.3, 1.9}, {2.2, 2.8}}) {
        const qint64 a = qint64(std::floor(from * kWriterRate));
        // A file that is too short shortens the window instead of being read past its end; the
        // missing crossings are then reported.
        const qint64 b = std::min(qint64(std::floor(to * kWriterRate)), length);
        qint64 crossings = 0;
        // Starts one frame in, as each frame is compared with the one before it. A change of sign
        // in the first channel is one crossing.
        for (qint64 i = a + 1; i < b; ++i)
            crossings += (samples[size_t((i - 1) * channels)] < 0) != (samples[size_t(i * channels)] < 0);
        // A 1 kHz sine crosses zero 2000 times a second: 1200 in 0.6 s, give or take 24. Samples
        // at 24 kHz written as if they were at 48 kHz would double the pitch and with it the
        // count.
        const double expected = (to - from) * 2000;
        if (std::abs(double(crossings) - expected) > expected * 0.02)
            failures.append(QStringLiteral("%1 zero crossings from %2 s to %3 s, not about %4")
                                .arg(crossings)
                                .arg(DoubleText::text(from), DoubleText::text(to))
                                .arg(qint64(std::round(expected))));
    }
}

// Every step in order; an error of the folder, the writer or the file ends them.
void runSteps(QStringList& failures, QString& track)
{
    try {
        const QString folder = SelfTest::TemporaryRoot(QStringLiteral("synthetic-switch")).path();
        Files::makePrivateFolder(folder);
        // Set before the writer is made, so that the path can be printed even if a later step
        // throws.
        track = folder + QStringLiteral("/microphone.caf");
        const quint64 start = HostTime::now();
        TrackWriter writer(track, kWriterRate, 1, start);
        // The second stretch starts 0.1 s after the first ends; the third follows at once, so one
        // change comes with a gap and one without.
        for (const Stretch& stretch : {Stretch{kWriterRate, 0.0, 1.0}, {24000, 1.1, 2.0}, {16000, 2.0, 3.0}})
            feed(writer, stretch, start);
        const TrackSummary summary = writer.finish();
        checkLengthAndLevels(summary, failures);
        checkPitch(summary, failures);
    } catch (const std::exception& error) {
        failures.append(AppError::description(error));
    }
}

} // namespace

int checkMicrophoneSwitch()
{
    QStringList failures;
    QString track;
    runSteps(failures, track);
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("microphone switch")));
    // Only failures are registered, so a good run reaches finish() with none.
    for (const QString& failure : std::as_const(failures))
        checks.check(false, failure);
    const int status = checks.suiteRun().finish(SelfTest::Summary::passedOrFailures(QStringLiteral("Microphone switch")));
    // The path is empty if the folder couldn't be made, and then there is no file to point to.
    if (status != 0 && !track.isEmpty())
        SelfTest::print(QStringLiteral("  track: ") + track);
    return status;
}

} // namespace pm::RecordingChecks
