/*
 * Maps each format to its name and extension, and finds a format by running through allCases and
 * comparing extensions, so the extensions are written down once.
 */
#include "Transcription/SliceFormat.h"

namespace pm {

QString rawValue(SliceFormat format)
{
    switch (format) {
    case SliceFormat::aacMono16k: return QStringLiteral("aacMono16k");
    case SliceFormat::flacMono16k: return QStringLiteral("flacMono16k");
    case SliceFormat::wavMono16k: return QStringLiteral("wavMono16k");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString fileExtension(SliceFormat format)
{
    switch (format) {
    case SliceFormat::aacMono16k: return QStringLiteral("m4a");
    case SliceFormat::flacMono16k: return QStringLiteral("flac");
    case SliceFormat::wavMono16k: return QStringLiteral("wav");
    }
    return {};
}

std::optional<SliceFormat> sliceFormat(const QString& extension)
{
    // The extension comes without a dot: ".flac" matches nothing.
    const QString lowered = extension.toLower();
    for (const SliceFormat format : allCases<SliceFormat>()) {
        if (fileExtension(format) == lowered)
            return format;
    }
    return std::nullopt;
}

template <>
QList<SliceFormat> allCases<SliceFormat>()
{
    // A new format must be listed here too, or sliceFormat won't find it.
    return {SliceFormat::aacMono16k, SliceFormat::flacMono16k, SliceFormat::wavMono16k};
}

} // namespace pm
