/*
 * Hands the reading of one answer file to m_work, then keeps the result and announces it with
 * loaded(); a failed read arrives as text in Contents::error.
 */
#include "MainWindow/AnalysisDocument.h"

#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

namespace pm {

AnalysisDocument::AnalysisDocument(QObject* parent) : QObject(parent) {}

void AnalysisDocument::load(const QString& path)
{
    m_work.discard();
    // The job holds its own copy of the path and calls the static read(), so it touches no member;
    // m_contents changes in the second callback, before loaded() is emitted.
    m_work.start<Contents>([path](const std::stop_token&) { return read(path); },
                           [this](const Contents& contents) {
                               m_contents = contents;
                               Q_EMIT loaded();
                           });
}

AnalysisDocument::Contents AnalysisDocument::read(const QString& path)
{
    Contents contents;
    // Read before the file is opened, so the author is filled in on the error returns below too.
    contents.author = AnswerAuthor::read(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = FileError(FileError::Operation::read, path, 0, file.errorString()).localizedDescription();
        return contents;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // One bad sequence rejects the whole text: the error is set and `text` stays unset.
    if (decoder.hasError()) {
        contents.error = FileError(FileError::Operation::read, path, 0,
                                   QCoreApplication::translate("AnalysisDocument", "Its text isn't UTF-8"))
                             .localizedDescription();
        return contents;
    }
    contents.text = std::move(text);
    return contents;
}

} // namespace pm
