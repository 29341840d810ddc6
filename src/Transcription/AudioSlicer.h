#pragma once
// Opens recordings for slicing and measures their length; the transcription, the analysis
// of recordings and the usage reports all measure a recording this way.
// Stateless; runs on the calling worker thread and blocks it while reading.

#include "Platform/AudioFile/AudioFile.h"

#include <QString>
#include <exception>

namespace pm {

namespace AudioSlicer {

// Throws TranscriptionError::audio: "the file is missing" when nothing exists at the
// path, else the unreadable reason when the audio can't be opened.
AudioFile openForReading(const QString& path);

// "it can't be read (" + the error's description + ")"; localized.
QString unreadable(const std::exception& error);

// Exact frames ÷ sample rate, in seconds. Throws as openForReading.
double duration(const QString& path);

} // namespace AudioSlicer

} // namespace pm
