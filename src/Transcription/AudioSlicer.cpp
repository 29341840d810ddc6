#include "Transcription/AudioSlicer.h"

#include "Foundation/AppError.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pm::AudioSlicer {

AudioFile openForReading(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        //: Why a recording couldn't be prepared for transcription
        throw TranscriptionError::audio(QCoreApplication::translate("AudioSlicer", "the file is missing"));
    }
    try {
        return AudioFile::open(path);
    } catch (const AudioFileError& error) {
        throw TranscriptionError::audio(unreadable(error));
    }
}

QString unreadable(const std::exception& error)
{
    const auto* appError = dynamic_cast<const AppError*>(&error);
    const QString description = appError ? appError->localizedDescription() : QString::fromLocal8Bit(error.what());
    //: Why a recording couldn't be prepared for transcription: %1 = the system's description of the error
    return QCoreApplication::translate("AudioSlicer", "it can't be read (%1)").arg(description);
}

double duration(const QString& path)
{
    const AudioFile file = openForReading(path);
    return double(file.frameCount()) / double(file.sampleRate());
}

} // namespace pm::AudioSlicer
