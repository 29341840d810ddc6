#pragma once
// A failure to open, decode or write an audio file, with FFmpeg's description of it.
// Owns the description; thrown and caught on any thread, never across one.

#include "Foundation/AppError.h"

#include <QString>

namespace pm {

class AudioFileError : public AppError {
public:
    // code: an FFmpeg error number (negative).
    explicit AudioFileError(int code);
    explicit AudioFileError(QString reason);
    // The decoder refuses what the file says of its audio, or every frame of it.
    static AudioFileError damagedSettings();
    static AudioFileError damagedFrames();

    int code() const { return m_code; }
    // FFmpeg's description of the code, or the reason given.
    const QString& reason() const { return m_reason; }
    QString localizedDescription() const override;

private:
    int m_code = 0;
    QString m_reason;
};

} // namespace pm
