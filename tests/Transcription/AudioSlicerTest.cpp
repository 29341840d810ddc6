/*
 * Checks that AudioSlicer measures a recording, cuts a stretch of it into a 16 kHz mono slice,
 * explains a file it can't use and stops when cancelled. The inputs are made by the ffmpeg command
 * line in a temporary directory for each test, so ffmpeg must be on the PATH. Most recordings hold
 * silence with short beeps at known times: a slice is read back through AudioFile, and where and
 * how loud its beeps are shows whether the right stretch and channels went into it.
 */
#include "Transcription/AudioSlicer.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Support/QtPrinters.h"
#include "Transcription/SyntheticRecording.h"
#include "Transcription/TranscriptionError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pm;

namespace {

// A tone made with the ffmpeg command line, as a user's outside file would be.
QString toneWithFFmpeg(const QTemporaryDir& dir, const QString& name, const QString& codec, int rate, int channels,
                       double seconds)
{
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                            QString("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds), "-ac",
                            QString::number(channels), "-c:a", codec, path});
    // EXPECT, since gtest's ASSERT macros return without a value and so can't be used in a
    // function that returns a path.
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().constData();
    return path;
}

// Unlike toneWithFFmpeg(), leaves the verdict to the caller. The exit status is checked as well as
// the code, because QProcess's exit code means nothing after a crash.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// 12 s of 48 kHz stereo with a 1 kHz beep from 3 s to 3.2 s on the left channel only.
QString leftBeep(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("beep.m4a");
    // The commas inside the expression are escaped because ffmpeg's filter syntax would otherwise
    // end the filter there; "|" parts the channels, so the right one is a constant 0.
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "aevalsrc=if(between(t\\,3\\,3.2)\\,0.8*sin(2*PI*1000*t)\\,0)|0:s=48000:d=12",
                        "-c:a", "aac", path}));
    return path;
}

// Gives back "no failure" when nothing is thrown, so that a comparison with the expected message
// fails with readable text. An exception of another type passes through and fails the test.
QString preparationFailure(const QString& path)
{
    try {
        AudioSlicer::duration(path);
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.kind(), TranscriptionError::Kind::audio);
        return error.localizedDescription();
    }
    return "no failure";
}

} // namespace

TEST(AudioSlicer, DurationIsExactFramesOverTheRate)
{
    const QTemporaryDir dir;
    struct Case {
        QString name;
        QString codec;
        int rate;
        int channels;
        double seconds;
    };
    // The tolerance of 1 ms is tighter than an AAC frame. 2.5 s at 48 kHz is 120,000 frames, which
    // fill 118 packets of 1,024, or 120,832 frames: a duration that counted this padding would be
    // about 17 ms too long.
    const Case cases[] = {
        {"tone.m4a", "aac", 48000, 2, 2.5},
        {"tone.flac", "flac", 16000, 1, 1.25},
        {"tone.wav", "pcm_s16le", 44100, 1, 0.75},
    };
    for (const Case& c : cases) {
        const QString path = toneWithFFmpeg(dir, c.name, c.codec, c.rate, c.channels, c.seconds);
        EXPECT_NEAR(AudioSlicer::duration(path), c.seconds, 0.001) << c.name.toStdString();
    }
}

TEST(AudioSlicer, AMissingOrUnreadableFileCantBePrepared)
{
    const QTemporaryDir dir;
    const QString removed = toneWithFFmpeg(dir, "removed.m4a", "aac", 48000, 1, 0.5);
    ASSERT_TRUE(QFile::remove(removed));
    EXPECT_EQ(preparationFailure(removed), "The recording couldn't be prepared: the file is missing");

    // The suffix promises audio but the content is text, so the failure has to come from reading
    // the file and not from its name.
    const QString text = dir.filePath("notes.m4a");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are notes, not audio.\n");
    file.close();
    const QString failure = preparationFailure(text);
    EXPECT_TRUE(failure.startsWith("The recording couldn't be prepared: it can't be read (")) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(")")) << failure.toStdString();
    // The reason in the brackets may vary, so it only has to be there.
    EXPECT_FALSE(failure.endsWith("()")) << failure.toStdString();
}

TEST(AudioSlicerEncode, WritesTheStretchAsSixteenKilohertzMonoInEachFormat)
{
    const QTemporaryDir dir;
    const QString recording = leftBeep(dir);
    // The beep at 3 s lands 1 s into a slice that starts at 2 s. An end past the recording's 12 s
    // is cut back, so 2 to 20 gives 10 s as well; a start past the end, or equal to the end asked
    // for, gives a valid file without frames. The size limit is 10 s of 16-bit samples, 10 *
    // 16,000 * 2 = 320,000 bytes, plus 8,192 for the headers, and FLAC has to keep to it too.
    const struct {
        SliceFormat format;
        double from;
        double to;
        double seconds;       // the slice's length
        double onset;         // where the beep starts in it; negative: none
        qint64 largestBytes;  // negative: not compared
    } cases[] = {
        {SliceFormat::aacMono16k, 2, 12, 10, 1, -1},
        {SliceFormat::flacMono16k, 2, 12, 10, 1, 328192},
        {SliceFormat::wavMono16k, 2, 12, 10, 1, 328192},
        {SliceFormat::wavMono16k, 2, 20, 10, 1, 328192},
        {SliceFormat::flacMono16k, 0, 2.5, 2.5, -1, -1},
        {SliceFormat::wavMono16k, 12.5, 20, 0, -1, -1},
        {SliceFormat::wavMono16k, 5, 5, 0, -1, -1},
    };
    for (const auto& c : cases) {
        // Both ends are in the name, so the WAV cases that differ only in their end don't write
        // over each other.
        const QString slice = dir.filePath(QString("slice-%1-%2.%3").arg(c.from).arg(c.to).arg(fileExtension(c.format)));
        SCOPED_TRACE(slice.toStdString());
        AudioFile file = AudioSlicer::openForReading(recording);
        AudioSlicer::encode(file, c.from, c.to, AudioSlicer::settings(c.format), slice);
        const AudioFile written = AudioFile::open(slice);
        EXPECT_EQ(written.sampleRate(), 16000);
        EXPECT_EQ(written.channels(), 1);
        EXPECT_NEAR(double(written.frameCount()) / 16000, c.seconds, 0.03);
        const QList<double> onsets = SyntheticRecording::onsets(slice);
        if (c.onset < 0) {
            EXPECT_TRUE(onsets.isEmpty());
        } else {
            // Asserted, because first() on an empty list is undefined.
            ASSERT_EQ(onsets.size(), 1);
            EXPECT_NEAR(onsets.first(), c.onset, 0.05);
        }
        if (c.largestBytes >= 0) {
            EXPECT_LE(QFileInfo(slice).size(), c.largestBytes);
        }
    }
}

TEST(AudioSlicerEncode, AveragesTheChannels)
{
    const QTemporaryDir dir;
    // FLAC is lossless, so the peaks measured below come from the mixing and resampling and not
    // from the input's encoding.
    const QString recording = dir.filePath("sides.flac");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                        "aevalsrc=if(between(t\\,1\\,1.2)\\,0.8*sin(2*PI*1000*t)\\,0)|"
                        "if(between(t\\,2\\,2.2)\\,0.6*sin(2*PI*1000*t)\\,0):s=44100:d=3",
                        "-c:a", "flac", recording}));
    const QString slice = dir.filePath("sides.wav");
    AudioFile file = AudioSlicer::openForReading(recording);
    AudioSlicer::encode(file, 0, 3, AudioSlicer::settings(SliceFormat::wavMono16k), slice);
    const std::vector<float> mono = AudioFile::open(slice).decodeAll();
    // The largest sample in a window given in seconds. The index isn't checked, so a window has to
    // lie inside the 3 s slice.
    const auto peak = [&](double from, double to) {
        float largest = 0;
        for (qint64 i = qint64(from * 16000); i < qint64(to * 16000); ++i)
            largest = std::max(largest, std::abs(mono[size_t(i)]));
        return largest;
    };
    // Each beep sounds on one side while the other is silent, so averaging halves it: (0.8 + 0) /
    // 2 = 0.4, then (0 + 0.6) / 2 = 0.3. Taking one channel would lose a beep, and summing would
    // keep 0.8 and 0.6.
    EXPECT_NEAR(peak(0.9, 1.3), 0.4, 0.02);
    EXPECT_NEAR(peak(1.9, 2.3), 0.3, 0.02);
    EXPECT_LT(peak(0, 0.9), 0.01);
}

TEST(AudioSlicerEncode, ACancelStopsALongEncodeWithinABlock)
{
    const QTemporaryDir dir;
    const QString hour = dir.filePath("hour.flac");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "3600", "-c:a", "flac", hour}));
    // The slice goes into a pipe, so the encoder gets only as far ahead as the pipe holds.
    const QString pipe = dir.filePath("slice.wav");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opened for reading and writing, which on Linux doesn't wait for another end. As this
    // descriptor also counts as a writer, read() never reports the end of the file: an empty pipe
    // gives an error at once, and the loop learns from `ended` that the encode is over.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    std::stop_source stop;
    std::atomic<bool> ended = false;
    std::exception_ptr thrown;
    std::thread worker([&] {
        // encode() takes no stop token; the scope, made on the worker's own thread, is how the
        // request reaches it.
        const Cancellation::Scope scope(stop.get_token());
        try {
            AudioFile file = AudioSlicer::openForReading(hour);
            AudioSlicer::encode(file, 0, 3600, AudioSlicer::settings(SliceFormat::wavMono16k), pipe);
        } catch (...) {
            thrown = std::current_exception();
        }
        ended = true;
    });
    // 1 MiB is about 33 s of the slice at 32,000 bytes a second, so the encode is well under way
    // when the stop is asked for.
    constexpr qint64 kBeforeCancel = 1 << 20;
    qint64 read = 0;
    qint64 atCancel = -1;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        pollfd wait{reader, POLLIN, 0};
        // The timeout lets the loop look at `ended` even when no more bytes come.
        poll(&wait, 1, 50);
        const ssize_t got = ::read(reader, buffer.data(), buffer.size());
        if (got > 0)
            read += got;
        else if (ended)
            break;
        // Asks once, then the loop keeps emptying the pipe: a worker blocked on a full pipe
        // couldn't get as far as noticing the stop.
        if (atCancel < 0 && read >= kBeforeCancel) {
            atCancel = read;
            stop.request_stop();
        }
    }
    worker.join();
    ::close(reader);
    // `thrown` is a plain variable written by the worker; the join before this makes it sound to
    // read here.
    ASSERT_TRUE(thrown);
    EXPECT_THROW(std::rethrow_exception(thrown), CancellationError);
    ASSERT_GE(atCancel, 0);
    // The pipe (64 KiB), the writer's buffer (32 KiB) and one block (16,384 frames, 32 KiB)
    // may still come; the whole hour would be 115 MB.
    EXPECT_LT(read - atCancel, 256 * 1024);
}
