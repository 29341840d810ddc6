/*
 * Cuts a synthetic recording into FLAC and WAV files and reads them back, then plans the parts of
 * recordings that exist only as numbers. The first section goes through real files in the working
 * folder: it writes a recording, encodes a span of it and compares format, length, sound position
 * and size. The second drives a SlicePlan as a sender would, taking parts with next and cutting by
 * id those found too long. Its steps build on one another, so their order matters.
 */
#include "SelfTests/Transcription/OpenRouterSpeechSliceChecks.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/SlicePlan.h"
#include "Transcription/SyntheticRecording.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace pm {

namespace {

// 10 s of 16-bit mono samples at 16 kHz, and room for the file's header.
constexpr qint64 kPlannedSliceBytes = 320000 + 8192;
// A double, so that frames divided by it give fractions of a second.
constexpr double kSliceRate = 16000;

QString formatCode(AudioFile::Format format)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // format added later. The last case leaves the switch for the return below it.
    switch (format) {
    case AudioFile::Format::aac:
        return QStringLiteral("aac");
    case AudioFile::Format::alac:
        return QStringLiteral("alac");
    case AudioFile::Format::flac:
        return QStringLiteral("flac");
    case AudioFile::Format::linearPCM:
        return QStringLiteral("lpcm");
    case AudioFile::Format::mp3:
        return QStringLiteral("mp3");
    case AudioFile::Format::opus:
        return QStringLiteral("opus");
    case AudioFile::Format::vorbis:
        return QStringLiteral("vorbis");
    case AudioFile::Format::other:
        break;
    }
    return QStringLiteral("other");
}

QString formatDescription(const AudioFile& file)
{
    return QStringLiteral("%1, %2 ch, %3 Hz").arg(formatCode(file.format())).arg(file.channels()).arg(file.sampleRate());
}

// "0–200 [0], 200–400 [180]": each piece's span and, in brackets, where its audio starts.
QString layout(const QList<AudioSlice>& slices)
{
    QStringList shown;
    for (const AudioSlice& slice : slices)
        shown.append(QStringLiteral("%1\u2013%2 [%3]").arg(slice.start).arg(slice.end).arg(slice.audioStart));
    return TranscriptionChecks::listed(shown);
}

// Leaves out the ids, so that plans are compared by their spans and audio starts alone.
QList<AudioSlice> slicesOf(const SlicePlan& plan)
{
    QList<AudioSlice> slices;
    for (const SlicePlan::Piece& piece : plan.pieces())
        slices.append(piece.slice);
    return slices;
}

} // namespace

void OpenRouterSpeechSliceChecks::checkFormats()
{
    const QDir folder(workingFolder());
    const QString recording = folder.filePath(QStringLiteral("formats.m4a"));
    // 12 s in stereo at 48 kHz, so a slice has to be both mixed down and resampled. The sound
    // begins at 3 s.
    SyntheticRecording::writeRecording(recording, 12, 48000, 2, {{3, 0}});

    for (const SliceFormat format : {SliceFormat::flacMono16k, SliceFormat::wavMono16k}) {
        const QString extension = fileExtension(format);
        const QString name = extension.toUpper();
        const QString path = folder.filePath(QStringLiteral("slice.") + extension);
        AudioFile source = AudioSlicer::openForReading(recording);
        // Starts at 2 s and ends at 12, which makes 10 s and moves the sound from 3 s to 1 s in
        // the slice.
        AudioSlicer::encode(source, 2, 12, AudioSlicer::settings(format), path);
        const AudioFile slice = AudioFile::open(path);

        const AudioFile::Format expected = format == SliceFormat::flacMono16k ? AudioFile::Format::flac : AudioFile::Format::linearPCM;
        // 10 s are 160,000 frames; the tolerance of 0.03 s allows 480 more or fewer.
        check(slice.format() == expected && slice.channels() == 1 && slice.sampleRate() == 16000
                   && std::abs(double(slice.frameCount()) / kSliceRate - 10) < 0.03,
               name + QStringLiteral(": mono 16 kHz, 10 s"), [&] { return formatDescription(slice); });
        const QList<double> onsets = SyntheticRecording::onsets(path);
        check(onsets.size() == 1 && std::abs(onsets.first() - 1) < 0.05, name + QStringLiteral(": the audio where it should be"),
               [&] { return TranscriptionChecks::numbers(onsets); });
        const qint64 size = QFileInfo(path).size();
        // FLAC is held to the size of uncompressed samples as well: 10 s × 16,000 × 2 bytes, plus
        // 8192, is 328,192.
        check(size <= kPlannedSliceBytes, name + QStringLiteral(": within the size it's planned with"),
               [size] { return QStringLiteral("%1 bytes for 10 s").arg(size); });
    }

    AudioFile whole = AudioSlicer::openForReading(recording);
    const double duration = AudioSlicer::duration(recording);
    const QString converted = folder.filePath(QStringLiteral("converted.flac"));
    AudioSlicer::encode(whole, 0, duration, AudioSlicer::settings(SliceFormat::flacMono16k), converted);
    const AudioFile flac = AudioFile::open(converted);
    check(std::abs(double(flac.frameCount()) / kSliceRate - 12) < 0.03,
           QStringLiteral("a whole slice converted to FLAC, for a model that refused M4A"));
}

void OpenRouterSpeechSliceChecks::checkSlicePlan()
{
    // 600 s don't fit in two parts of 280, so there are three of 200. Every part after the first
    // starts its audio 20 s early, which gives 180 and 380.
    SlicePlan plan(600, 280, 20);
    const QList<AudioSlice> first = slicesOf(plan);
    check(first == QList<AudioSlice>{{0, 200, 0}, {200, 400, 180}, {400, 600, 380}},
           QStringLiteral("10 minutes in parts of at most 280 s: three of 200 s"), [&] { return layout(first); });

    const std::optional<SlicePlan::Piece> sentFirst = plan.next();
    const std::optional<SlicePlan::Piece> sentSecond = plan.next();
    if (!sentFirst || !sentSecond) {
        check(false, QStringLiteral("two parts sent"));
        return;
    }
    // Half of 200 s becomes the new longest span. The third part hasn't been sent, so it is
    // planned again as 400–500 and 500–600.
    const bool cut = plan.cutShorter(sentFirst->id);
    check(cut && plan.longestSpan() == 100, QStringLiteral("the first one too long: parts of 100 s from now on"));
    const QList<AudioSlice> replanned = slicesOf(plan);
    check(replanned == QList<AudioSlice>{{0, 100, 0}, {100, 200, 80}, {200, 400, 180}, {400, 500, 380}, {500, 600, 480}},
           QStringLiteral("it's cut in two, the part under way is left alone, the rest is planned again"),
           [&] { return layout(replanned); });

    // Positions shift when a part is cut, but ids stay. The second part is now behind the two
    // halves, at index 2.
    qsizetype position = -1;
    for (qsizetype i = 0; i < plan.pieces().size(); ++i) {
        if (plan.pieces()[i].id == sentSecond->id)
            position = i;
    }
    const bool inPlace = position == 2 && plan.pieces().size() == 5;
    // next changes the plan, so it is called only when the layout is as expected.
    const std::optional<SlicePlan::Piece> following = inPlace ? plan.next() : std::nullopt;
    check(inPlace && following && following->slice.start == 0,
           QStringLiteral("the parts keep the recording's order, and the first half goes next"));

    // This part still spans 200 s while the limit is already 100. It becomes 200–300 and 300–400,
    // six pieces in all; halving the limit again would have given 50.
    const bool cutSent = plan.cutShorter(sentSecond->id);
    check(cutSent && plan.longestSpan() == 100 && plan.pieces().size() == 6,
           QStringLiteral("a part sent before the cut, too long as well: cut to the new length, not halved again"));

    SlicePlan shortPlan(25, 300, 20);
    const std::optional<SlicePlan::Piece> only = shortPlan.next();
    if (!only) {
        check(false, QStringLiteral("one part sent"));
        return;
    }
    // Halves would last 12.5 s, below the 15 s minimum, so the cut is turned down and the plan
    // keeps its one part.
    check(!shortPlan.cutShorter(only->id) && shortPlan.pieces().size() == 1,
           QStringLiteral("a part of 25 s isn't cut into parts under 15 s: the error is shown instead"));
}

} // namespace pm
