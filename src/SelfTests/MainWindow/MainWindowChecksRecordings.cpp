// The suite's files: the synthetic recordings folder most groups read, and the writers of
// its audio and texts.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Library/RecordingLibrary.h"
#include "Platform/AudioFile/AudioEncoding.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"

#include <cerrno>
#include <cmath>
#include <numbers>
#include <vector>

namespace pm {

namespace {

// Makes small files on disk that the checks can read back. The two audio writers describe an
// encoding, one m4a and one wave, and leave the samples to writeTone; writeText stores a string
// under whatever name it is given, even one that ends in .m4a. makeRecordings calls them in turn
// to fill one folder and returns its path. The recordings differ in length, channels and name, so
// a reader of the folder can tell them apart. The folder has to exist before the first file is
// written.
constexpr int kSampleRate = 48000;
constexpr double kToneHertz = 440;
constexpr float kToneAmplitude = 0.1F;

// Writes the tone, the same on every channel, as the seconds' whole frames.
void writeTone(const QString& path, double seconds, const AudioEncoding& encoding)
{
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    // The fraction of a frame is cut off, not rounded: 0.5 seconds give 24000 frames, and with 2
    // channels the buffer below holds 48000 samples.
    const auto frames = qint64(seconds * kSampleRate);
    const auto channels = size_t(encoding.channels);
    std::vector<float> samples(size_t(frames) * channels);
    for (qint64 frame = 0; frame < frames; ++frame) {
        const auto value = float(kToneAmplitude * std::sin(2 * std::numbers::pi * kToneHertz * double(frame) / kSampleRate));
        // Samples are interleaved, channel after channel within a frame: with 2 channels, frame 3
        // fills indexes 6 and 7.
        for (size_t channel = 0; channel < channels; ++channel)
            samples[size_t(frame) * channels + channel] = value;
    }
    // The length is passed in frames, not samples; the writer has the channel count from the
    // encoding.
    writer.append(samples.data(), frames);
    writer.finish();
}

} // namespace

QString MainWindowChecks::writeAudio(const QString& name, double seconds, int channels, const QString& folder)
{
    const QString path = folder + u'/' + name;
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::m4a;
    encoding.sampleRate = kSampleRate;
    encoding.channels = channels;
    encoding.bitRate = channels == 1 ? 64000 : 128000;
    // A tone for the checks, never listened to.
    encoding.quickCoder = true;
    // As a recorder's file says when it was made, whatever its file dates become.
    encoding.creationTime = QDateTime::currentDateTimeUtc();
    writeTone(path, seconds, encoding);
    return path;
}

// Takes a whole path, where writeAudio and writeText take a name and a folder. The file is mono
// with 32 bits a sample.
QString MainWindowChecks::writeWave(const QString& path, double seconds)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::wav;
    encoding.sampleRate = kSampleRate;
    encoding.channels = 1;
    encoding.bitsPerSample = 32;
    writeTone(path, seconds, encoding);
    return path;
}

QDateTime MainWindowChecks::localDate(int year, int month, int day, int hour, int minute)
{
    // Date and time are read in the local time zone. A day that doesn't exist, such as 30
    // February, gives an invalid date, and the distant past is returned for it.
    const QDateTime date(QDate(year, month, day), QTime(hour, minute));
    return date.isValid() ? date : RecordingLibrary::distantPast();
}

QString MainWindowChecks::writeText(const QString& name, const QString& text, const QString& folder)
{
    const QString path = folder + u'/' + name;
    TextFiles::writeAtomically(path, text);
    return path;
}

QString MainWindowChecks::makeRecordings()
{
    const QString folder = root() + QStringLiteral("/Recordings");
    const QString subfolder = folder + QStringLiteral("/Subfolder");
    // Making the inner folder has to make the outer one as well, since nothing else here creates
    // it before the files are written.
    Files::makeFolder(subfolder);

    writeAudio(meet() + QStringLiteral(".m4a"), 2.0, 2, folder);
    writeAudio(meet() + QStringLiteral(" - Microphone.m4a"), 2.0, 1, folder);
    writeAudio(meet() + QStringLiteral(" - System Audio.m4a"), 2.0, 2, folder);
    writeText(meet() + QStringLiteral(".txt"), transcript(), folder);
    // A number comes at the very end of the name, after the track's part: " - Microphone 2" goes
    // with " 2", not with the unnumbered recording.
    writeAudio(meet() + QStringLiteral(" 2.m4a"), 0.5, 2, folder);
    writeAudio(meet() + QStringLiteral(" - Microphone 2.m4a"), 0.5, 1, folder);
    writeAudio(QStringLiteral("2026-09-25 09.30 Zoom.m4a"), 1.5, 2, folder);
    const QString interview = writeAudio(QStringLiteral("Interview.m4a"), 0.8, 2, folder);
    // No birth time can be set here: an earlier modification time makes the earlier creation.
    if (!FileDates::setModificationDate(interview, localDate(2026, 9, 20, 12, 0)))
        throw FileError(FileError::Operation::write, interview, errno);
    // A track whose recording isn't there: no file has the same name without " - System Audio".
    writeAudio(QStringLiteral("2026-09-24 08.00 Microsoft Teams - System Audio.m4a"), 1.0, 2, folder);
    // The extension is in capitals, and the text below shares the rest of the name, so pairing the
    // two mustn't depend on the extension's case.
    writeAudio(QStringLiteral("2026-09-23 17.45 Slack.M4A"), 0.6, 2, folder);
    writeText(QStringLiteral("2026-09-23 17.45 Slack.txt"), QStringLiteral("[00:00:00] Speaker 1: Hi"), folder);
    // Named as a recording but holding text, so it can be listed by name yet not read as audio.
    writeText(QStringLiteral("2026-09-22 10.00 Broken.m4a"), QStringLiteral("not audio"), folder);
    writeText(QStringLiteral("notes.txt"), QStringLiteral("notes"), folder);
    writeText(QStringLiteral(".hidden.m4a"), {}, folder);
    writeText(QStringLiteral("cover.png"), {}, folder);
    // Lies one level down, so it is found just by a reader that goes into subfolders.
    writeAudio(QStringLiteral("2026-09-21 10.00 Nested.m4a"), 0.2, 2, subfolder);
    return folder;
}

} // namespace pm
