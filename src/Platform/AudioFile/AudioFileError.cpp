/*
 * Gives an audio failure its text when it is made, from FFmpeg's description of an error number or
 * from a given reason, and wraps it in one sentence for display.
 */
#include "Platform/AudioFile/AudioFileError.h"

#include <QCoreApplication>

extern "C" {
#include <libavutil/error.h>
}

namespace pm {

namespace {

QString describe(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a number it doesn't know, av_strerror still writes a generic text, so its result isn't
    // needed.
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

AudioFileError::AudioFileError(int code) : m_code(code), m_reason(describe(code)) {}

// The code stays 0 here, which FFmpeg's negative error numbers never are.
AudioFileError::AudioFileError(QString reason) : m_reason(std::move(reason)) {}

AudioFileError AudioFileError::damagedSettings()
{
    //: Why an audio file can't be used
    return AudioFileError(QCoreApplication::translate("AudioFileError", "the description of its audio is damaged"));
}

AudioFileError AudioFileError::damagedFrames()
{
    //: Why an audio file can't be used
    return AudioFileError(QCoreApplication::translate("AudioFileError", "every frame of its audio is damaged"));
}

QString AudioFileError::localizedDescription() const
{
    return QStringLiteral("The audio file can't be used: %1").arg(m_reason);
}

} // namespace pm
