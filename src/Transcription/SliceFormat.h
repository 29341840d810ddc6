#pragma once
// The encodings of the slice files a speech engine is given: mono, 16 kHz, as AAC,
// FLAC or WAV, each with its file extension. A plain value; any thread.

#include "Foundation/RawValue.h"

#include <QString>
#include <optional>

namespace pm {

enum class SliceFormat { aacMono16k, flacMono16k, wavMono16k };

QString rawValue(SliceFormat format);
QString fileExtension(SliceFormat format);  // "m4a", "flac", "wav"
// The format whose extension equals the given one lower-cased ("FLAC" gives flacMono16k).
std::optional<SliceFormat> sliceFormat(const QString& fileExtension);

template <>
QList<SliceFormat> allCases<SliceFormat>();

} // namespace pm
