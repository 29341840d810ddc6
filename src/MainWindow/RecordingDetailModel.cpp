#include "MainWindow/RecordingDetailModel.h"

#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace pm {

namespace {

QString couldNotReadTranscript(const QString& description)
{
    //: %1 = the error's message
    return QCoreApplication::translate("RecordingDetailModel", "Couldn't read the transcript: %1").arg(description);
}

} // namespace

RecordingDetailModel::RecordingDetailModel(QObject* parent) : QObject(parent) {}

void RecordingDetailModel::load(const QString& url)
{
    m_work.discard();
    m_work.start<TranscriptState>([url](const std::stop_token&) { return read(url); },
                                  [this](const TranscriptState& state) { apply(state); });
}

void RecordingDetailModel::cancel()
{
    m_work.discard();
}

void RecordingDetailModel::apply(const TranscriptState& state)
{
    m_transcript = state;
    m_speakers = state.isLoaded() ? state.transcript.speakers() : QList<QString>();
    ++m_loadCount;
    Q_EMIT changed();
}

RecordingDetailModel::TranscriptState RecordingDetailModel::read(const QString& url)
{
    // A dangling link is a file that isn't there.
    if (!QFileInfo::exists(url))
        return TranscriptState::missing();
    QFile file(url);
    if (!file.open(QIODevice::ReadOnly))
        return TranscriptState::failed(
            couldNotReadTranscript(FileError(FileError::Operation::read, url, 0, file.errorString()).localizedDescription()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return TranscriptState::failed(
            couldNotReadTranscript(FileError(FileError::Operation::read, url, 0, file.errorString()).localizedDescription()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return TranscriptState::failed(couldNotReadTranscript(
            FileError(FileError::Operation::read, url, 0,
                      QCoreApplication::translate("RecordingDetailModel", "Its text isn't UTF-8"))
                .localizedDescription()));
    return TranscriptState::loaded(Transcript::parse(text));
}

} // namespace pm
