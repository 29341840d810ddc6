#pragma once
// The two subtitle formats offered for export, in the order offered; the raw value is
// also the file extension. A plain enumeration; any thread.

#include "Foundation/RawValue.h"

namespace pm {

enum class SubtitleFormat { srt, vtt };

inline QString rawValue(SubtitleFormat format)
{
    return format == SubtitleFormat::srt ? QStringLiteral("srt") : QStringLiteral("vtt");
}

template <>
inline QList<SubtitleFormat> allCases<SubtitleFormat>()
{
    return {SubtitleFormat::srt, SubtitleFormat::vtt};
}

} // namespace pm
