#include "MainWindow/Answers/AnalysisDocument.h"

#include "Foundation/BackgroundRelease.h"
#include "Foundation/Cancellation.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <cstring>
#include <utility>

namespace pm {

namespace {

constexpr qint64 kBlockBytes = 1024 * 1024;
constexpr qsizetype kLongestCharacter = 4;

// The bytes up to the last whole character: a UTF-8 sequence its lead byte opens, and none cut.
qsizetype completeCharacters(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0 && i >= bytes.size() - kLongestCharacter; --i) {
        const uchar byte = uchar(bytes[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return bytes.size() - i >= length ? bytes.size() : i;
    }
    return bytes.size();
}

} // namespace

AnalysisDocument::AnalysisDocument(QObject* parent) : QObject(parent) {}

AnalysisDocument::~AnalysisDocument()
{
    // A huge answer's text takes the main thread a long turn to free.
    BackgroundRelease::release(std::move(m_contents));
}

void AnalysisDocument::load(const QString& path)
{
    m_work.discard();
    m_work.start<Contents>([path](const std::stop_token&) { return read(path); },
                           [this](const Contents& contents) {
                               BackgroundRelease::release(std::exchange(m_contents, contents));
                               Q_EMIT loaded();
                           });
}

AnalysisDocument::Contents AnalysisDocument::read(const QString& path)
{
    Contents contents;
    contents.author = AnswerAuthor::read(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.error = FileError(FileError::Operation::read, path, 0, file.errorString()).localizedDescription();
        return contents;
    }
    // Read and decoded a block at a time: a huge answer's bytes and its text never stand side by
    // side in memory. A text never has more characters than its file has bytes.
    QString text;
    text.reserve(qsizetype(file.size()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray block(kBlockBytes + kLongestCharacter, Qt::Uninitialized);
    qsizetype kept = 0;
    for (;;) {
        const qint64 got = file.read(block.data() + kept, kBlockBytes);
        if (got < 0) {
            contents.error = FileError(FileError::Operation::read, path, 0, file.errorString()).localizedDescription();
            return contents;
        }
        if (Cancellation::isCancelled())
            return contents;
        if (got == 0)
            break;
        // A character that the block cuts waits for the next block.
        const QByteArrayView filled = QByteArrayView(block).first(kept + qsizetype(got));
        const qsizetype whole = completeCharacters(filled);
        text += decoder.decode(filled.first(whole));
        kept = filled.size() - whole;
        std::memmove(block.data(), filled.data() + whole, size_t(kept));
    }
    // One that the file's end cuts is no text.
    if (decoder.hasError() || kept > 0) {
        contents.error = FileError(FileError::Operation::read, path, 0,
                                   QCoreApplication::translate("AnalysisDocument", "Its text isn't UTF-8"))
                             .localizedDescription();
        return contents;
    }
    contents.text = std::move(text);
    return contents;
}

} // namespace pm
