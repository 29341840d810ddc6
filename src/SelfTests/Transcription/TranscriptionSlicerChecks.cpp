/*
 * Checks the slicer in two stages: first the plan, which is plain arithmetic on seconds, then the
 * files encoded from it. The plan for 150 s drives the second stage, so the synthetic recording
 * has to be 150 s long too. Beeps at known times show whether each file holds the right stretch of
 * audio. The files are also measured for format, length and bit rate, and a missing recording must
 * end in an error.
 */
#include "SelfTests/Transcription/TranscriptionSlicerChecks.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Files.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/SyntheticRecording.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

QString written(const QList<AudioSlice>& plan)
{
    QStringList shown;
    for (const AudioSlice& slice : plan)
        shown.append(QStringLiteral("{%1, %2, audioStart %3}")
                         .arg(QString::number(slice.start), QString::number(slice.end), QString::number(slice.audioStart)));
    return TranscriptionChecks::listed(shown);
}

// The frame count is made a double first, so that the division keeps fractions of a second.
double seconds(const AudioFile& file)
{
    return double(file.frameCount()) / file.sampleRate();
}

// Bits per second of a slice file: its size over its length.
double bitRate(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    return double(size) * 8 / seconds(AudioSlicer::openForReading(path));
}

// Lists of different lengths never match, so a beep too many or too few counts as a failure. A
// difference equal to the tolerance still passes.
bool near(const QList<double>& found, const QList<double>& expected, double tolerance)
{
    if (found.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (std::abs(found[i] - expected[i]) > tolerance)
            return false;
    }
    return true;
}

} // namespace

qint64 TranscriptionSlicerChecks::kilobits(double bitsPerSecond)
{
    // Converting infinity or a NaN to an integer is undefined, hence the test. The fraction is cut
    // off: 40900 bits per second gives 40.
    return std::isfinite(bitsPerSecond) ? qint64(bitsPerSecond / 1000) : 0;
}

void TranscriptionSlicerChecks::checkSlicer()
{
    // 150 s don't fit in two parts of 60 s, so there are three of 50 s. The last two start their
    // audio 10 s early, at 40 and 90 s, while the first can't start before 0.
    const QList<AudioSlice> plan = AudioSlicer::plan(150, 60, 10);
    check(plan == QList<AudioSlice>{{0, 50, 0}, {50, 100, 40}, {100, 150, 90}},
           QStringLiteral("plan: 150 s in parts of at most 60 s gives 3 equal parts, each after the first starting 10 s early"),
           [&] { return written(plan); });
    check(AudioSlicer::plan(45, 60, 10) == QList<AudioSlice>{{0, 45, 0}}, QStringLiteral("plan: a recording shorter than a part is one part"));
    const QList<AudioSlice> unpadded = AudioSlicer::plan(150, 60, 0);
    check(std::all_of(unpadded.begin(), unpadded.end(), [](const AudioSlice& s) { return s.audioStart == s.start; }),
           QStringLiteral("plan: no overlap without timestamps"));
    // 10801 / 1790 is just over 6, so seven parts are needed, of about 1543 s each. The limit of
    // 1790 leaves room for the 10 s of overlap within 1800 s.
    const QList<AudioSlice> threeHours = AudioSlicer::plan(10801, 1790, 10);
    check(threeHours.size() == 7 && std::all_of(threeHours.begin(), threeHours.end(), [](const AudioSlice& s) { return s.end - s.audioStart <= 1800; })
               && threeHours.last().end == 10801,
           QStringLiteral("plan: 3 hours with the overlap stays within 30 minutes per request"),
           [&] { return QStringLiteral("%1 parts").arg(threeHours.size()); });

    const QDir folder(this->folder());
    const QString recording = folder.filePath(QStringLiteral("slicer.m4a"));
    // One beep per channel, so that a mono file made from a single channel would lack one of them.
    SyntheticRecording::writeRecording(recording, 150, 48000, 2, {{45, 1}, {95, 0}});
    const QString slices = folder.filePath(QStringLiteral("slices"));
    Files::makeFolder(slices);
    QStringList files;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        // Opened anew for each part, so that no part depends on where the previous one stopped
        // reading.
        AudioFile source = AudioSlicer::openForReading(recording);
        const QString path = QDir(slices).filePath(QStringLiteral("part-%1.m4a").arg(i + 1));
        // Encodes from audioStart, not from start, so that the overlap is really in the file.
        AudioSlicer::encode(source, plan[i].audioStart, plan[i].end, AudioSlicer::settings(SliceFormat::aacMono16k), path);
        files.append(path);
    }

    check(std::all_of(files.begin(), files.end(), [](const QString& path) { return QFileInfo::exists(path); }),
           QStringLiteral("3 files"));
    bool mono16kAAC = true;
    QList<double> durations;
    for (const QString& path : files) {
        const AudioFile file = AudioFile::open(path);
        mono16kAAC = mono16kAAC && file.channels() == 1 && file.sampleRate() == 16000 && file.format() == AudioFile::Format::aac;
        durations.append(seconds(AudioSlicer::openForReading(path)));
    }
    check(mono16kAAC, QStringLiteral("mono 16 kHz AAC"));
    check(near(durations, {50, 60, 60}, 0.03), QStringLiteral("durations 50, 60 and 60 s (with the overlap)"),
           [&] { return numbers(durations); });

    QList<double> rates;
    QStringList shownRates;
    for (const QString& path : files) {
        rates.append(bitRate(path));
        shownRates.append(QString::number(kilobits(rates.last())));
    }
    // A file without length has no finite rate; it fails the bounds here and is shown as 0 kbps.
    check(std::all_of(rates.begin(), rates.end(), [](double rate) { return rate > 16000 && rate < 64000; }),
           QStringLiteral("small files: %1 kbps for a 40 kbps target").arg(shownRates.join(QStringLiteral(", "))));

    QList<QList<double>> onsets;
    for (const QString& path : files)
        onsets.append(SyntheticRecording::onsets(path));
    // Times count from each file's own start. The second file begins at 40 s, so the beeps at 45
    // and 95 s lie at 5 and 55 s. The third begins at 90 s and has the later beep at 5 s; the
    // overlap is why that beep is in both.
    const QList<QList<double>> expectedOnsets{{45}, {5, 55}, {5}};
    bool placed = onsets.size() == expectedOnsets.size();
    // A wrong number of files keeps the loop from running, so neither list is read past its end.
    for (qsizetype i = 0; placed && i < onsets.size(); ++i)
        placed = near(onsets[i], expectedOnsets[i], 0.05);
    check(placed, QStringLiteral("the audio is where it should be, both channels mixed: beeps at 45 s; 5 and 55 s; 5 s"), [&] {
        QStringList shown;
        for (const QList<double>& each : onsets)
            shown.append(numbers(each));
        return shown.join(QStringLiteral("; "));
    });

    const QString missing = folder.filePath(QStringLiteral("nothing.m4a"));
    auto open = [&missing] { AudioSlicer::openForReading(missing); };
    const auto opened = outcome(open);
    const QString described = describe(opened);
    check(!opened.succeeded() && described == QLatin1String("audio(the file is missing)"),
           QStringLiteral("a missing recording is reported"), [&] { return described; });
}

} // namespace pm
