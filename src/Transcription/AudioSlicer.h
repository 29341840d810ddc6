#pragma once
// Cuts recordings into the slices a speech engine is given: opens and measures a recording
// (the analysis of recordings and the usage reports measure it the same way), plans equal
// slices with an overlap, and encodes one stretch into a 16 kHz mono slice file.
// Stateless; runs on the calling worker thread and blocks it while reading and writing.

#include "Platform/AudioFile/AudioEncoding.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Transcription/AudioSlice.h"
#include "Transcription/SliceFormat.h"

#include <QList>
#include <QString>
#include <exception>

namespace pm {

namespace AudioSlicer {

// Throws TranscriptionError::audio: "the file is missing" when nothing exists at the
// path, else the unreadable reason when the audio can't be opened.
AudioFile openForReading(const QString& path);

// "it can't be read (" + the error's description + ")"; localized.
QString unreadable(const std::exception& error);

// Frames ÷ sample rate, in seconds: the length the file states, else the one measured from its
// packets. Throws as openForReading.
double duration(const QString& path);

// ceil(duration ÷ maxDuration) equal slices (one at least) covering 0 to `duration`, the last
// ending at exactly `duration`; each after the first begins its audio `overlap` seconds before
// its start, never before 0. Needs finite arguments and a positive maxDuration.
QList<AudioSlice> plan(double duration, double maxDuration, double overlap);

// 16 kHz mono: AAC-LC at 40,000 bit/s in .m4a, 16-bit FLAC, or 16-bit little-endian WAV.
AudioEncoding settings(SliceFormat format);

// Writes the seconds `from` to `to` of the opened recording (cut at its end) into a new file
// at `path`, resampled and its channels averaged to the settings' shape. Streams in blocks of
// at most 32,768 frames read and 16,384 written, checking Cancellation::current() before
// each. Throws TranscriptionError::audio, or CancellationError; what was written stays for
// the caller to remove.
void encode(AudioFile& file, double from, double to, const AudioEncoding& settings, const QString& path);

} // namespace AudioSlicer

} // namespace pm
