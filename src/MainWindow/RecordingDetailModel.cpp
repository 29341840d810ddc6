/*
 * Loads a transcript in the background and publishes the outcome. load() drops the job before it
 * and starts one that runs read() and lists the speakers; apply() then stores the result and
 * signals it. Problems with the file become states, with a message when the read failed.
 */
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
    // Without this, a slower earlier load could end last and replace the transcript asked for
    // since.
    m_work.discard();
    // The speakers are listed off the main thread too: a transcript may name a great many.
    m_work.start<Loaded>(
        [url](const std::stop_token&) {
            // The job works on its own copy of the path and touches no member, as the main thread
            // may be using them.
            Loaded loaded{read(url), {}};
            if (loaded.state.isLoaded())
                loaded.speakers = loaded.state.transcript.speakers();
            return loaded;
        },
        [this](const Loaded& loaded) { apply(loaded); });
}

void RecordingDetailModel::cancel()
{
    m_work.discard();
}

void RecordingDetailModel::apply(const Loaded& loaded)
{
    m_transcript = loaded.state;
    m_speakers = loaded.speakers;
    // Goes up for missing and failed outcomes too, and when the same text is loaded again.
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
    // readAll() has no other way to report a failure: its empty result looks like that of an empty
    // file.
    if (file.error() != QFileDevice::NoError)
        return TranscriptState::failed(
            couldNotReadTranscript(FileError(FileError::Operation::read, url, 0, file.errorString()).localizedDescription()));
    // Stateless makes a character cut off at the end an error instead of a remainder kept for a
    // next call.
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
