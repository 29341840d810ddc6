#include "MainWindow/Transcript/RecordingDetailModel.h"

#include "Foundation/BackgroundRelease.h"
#include "Foundation/Cancellation.h"
#include "Platform/FileError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <cstring>

// Off unless asked for: the benchmarks end the program at chosen moments of a read.
Q_LOGGING_CATEGORY(lcTranscriptLoad, "parleyminder.mainwindow.transcriptload", QtWarningMsg)

namespace pm {

namespace {

// A file past this size shows its first part early; the part is read first.
constexpr qint64 kPreviewedFileBytes = 1 << 20;
constexpr qint64 kFirstPartBytes = 256 << 10;
// The file is read and decoded a block at a time: never held whole, in bytes or in text.
constexpr qint64 kBlockBytes = 1 << 20;

QString couldNotReadTranscript(const QString& description)
{
    //: %1 = the error's message
    return QCoreApplication::translate("RecordingDetailModel", "Couldn't read the transcript: %1").arg(description);
}

RecordingDetailModel::TranscriptState readFailure(const QString& url, const QString& reason)
{
    return RecordingDetailModel::TranscriptState::failed(
        couldNotReadTranscript(FileError(FileError::Operation::read, url, 0, reason).localizedDescription()));
}

// Where a block of bytes can be cut without cutting a character: after its last ASCII byte.
qsizetype characterEnd(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size(); i > 0; --i) {
        if (uchar(bytes[i - 1]) < 0x80)
            return i;
    }
    return 0;
}

} // namespace

RecordingDetailModel::RecordingDetailModel(QObject* parent) : QObject(parent) {}

RecordingDetailModel::~RecordingDetailModel()
{
    // A huge transcript takes the main thread a long turn to free.
    BackgroundRelease::release(std::move(m_transcript));
    BackgroundRelease::release(std::move(m_preview));
    BackgroundRelease::release(std::move(m_speakers));
}

void RecordingDetailModel::load(const QString& url)
{
    m_work.discard();
    const std::function<void(Transcript)> firstPart =
        m_work.guarded(std::function<void(Transcript)>([this](Transcript part) { showPreview(std::move(part)); }));
    // The speakers are listed off the main thread too: a transcript may name a great many.
    m_work.start<Loaded>(
        [url, firstPart](const std::stop_token&) {
            Loaded loaded{read(url, firstPart), {}};
            if (loaded.state.isLoaded()) {
                try {
                    loaded.speakers = loaded.state.transcript.speakers();
                } catch (const CancellationError&) {
                    // Given up, as at the exit: the whole transcript isn't freed here.
                    BackgroundRelease::release(std::move(loaded));
                    throw;
                }
            }
            return loaded;
        },
        [this](const Loaded& loaded) { apply(loaded); });
}

void RecordingDetailModel::cancel()
{
    m_work.discard();
    if (m_preview) {
        m_preview.reset();
        Q_EMIT previewChanged();
    }
}

void RecordingDetailModel::showPreview(Transcript preview)
{
    if (m_transcript.isLoaded())
        return;
    m_preview = std::move(preview);
    Q_EMIT previewChanged();
}

void RecordingDetailModel::apply(const Loaded& loaded)
{
    BackgroundRelease::release(std::exchange(m_transcript, loaded.state));
    BackgroundRelease::release(std::exchange(m_speakers, loaded.speakers));
    BackgroundRelease::release(std::exchange(m_preview, std::nullopt));
    ++m_loadCount;
    Q_EMIT changed();
}

RecordingDetailModel::TranscriptState RecordingDetailModel::read(const QString& url,
                                                                 const std::function<void(Transcript)>& firstPart)
{
    // A dangling link is a file that isn't there.
    if (!QFileInfo::exists(url))
        return TranscriptState::missing();
    QFile file(url);
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(url, file.errorString());
    // The first block is decoded as the whole text would be, skipping a byte order mark; in
    // the later ones the same character is text.
    QStringDecoder first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QStringDecoder later(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    bool decodedAny = false;
    bool wantsPart = firstPart && file.size() > kPreviewedFileBytes;
    Transcript::Reader reader(file.size());
    QByteArray bytes;  // read and not yet decoded: what follows the last ASCII byte read
    for (;;) {
        if (Cancellation::isCancelled())
            return TranscriptState::loading();
        const qsizetype kept = bytes.size();
        const qint64 wanted = wantsPart ? kFirstPartBytes : kBlockBytes;
        bytes.resize(kept + wanted);
        const qint64 got = file.read(bytes.data() + kept, wanted);
        if (got < 0)
            return readFailure(url, file.errorString());
        bytes.resize(kept + got);
        const bool atEnd = got == 0;
        qCDebug(lcTranscriptLoad, "read %lld of %lld bytes", static_cast<long long>(file.pos()),
                static_cast<long long>(file.size()));
        const qsizetype cut = atEnd ? bytes.size() : characterEnd(bytes);
        QStringDecoder& decoder = decodedAny ? later : first;
        const QString text = decoder.decode(QByteArrayView(bytes).first(cut));
        if (decoder.hasError())
            return readFailure(url, QCoreApplication::translate("RecordingDetailModel", "Its text isn't UTF-8"));
        reader.add(text);
        decodedAny = decodedAny || cut > 0;
        const qsizetype rest = bytes.size() - cut;
        std::memmove(bytes.data(), bytes.constData() + cut, size_t(rest));
        bytes.resize(rest);
        if (atEnd)
            break;
        if (std::exchange(wantsPart, false)) {
            if (std::optional<Transcript> part = reader.part())
                firstPart(std::move(*part));
        }
    }
    return TranscriptState::loaded(reader.finish());
}

} // namespace pm
