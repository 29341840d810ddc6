// A transcript file's bytes as the detail pane reads them: UTF-8 text loads as the document
// the transcript reader makes of it, anything else fails with a whole sentence, and never
// throws. The same bytes read as a clicked link give a time only for a strict time link,
// whose written form reads back as the same time.

#include "FuzzCheck.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "ScratchFolder.h"

#include <QStringDecoder>
#include <cmath>
#include <cstdint>

using pm::RecordingDetailModel;
using pm::RecordingTranscriptView;
using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/transcript.txt");
    pm::fuzz::writeFile(path, bytes);
    const RecordingDetailModel::TranscriptState state = RecordingDetailModel::read(path);

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        check(state.kind == RecordingDetailModel::TranscriptState::Kind::failed, "text that isn't UTF-8 fails");
        check(!state.message.isEmpty(), "a failure says why");
    } else {
        check(state.isLoaded(), "UTF-8 text loads");
        check(state.transcript == pm::Transcript::parse(text), "the loaded document is the file's transcript");
    }

    if (const std::optional<double> seconds = RecordingTranscriptView::time(text)) {
        check(std::isfinite(*seconds), "a time link stands for a finite time");
        check(text.startsWith(QStringLiteral("parleyminder-time:")), "only time links give a time");
        check(RecordingTranscriptView::time(RecordingTranscriptView::link(*seconds)) == seconds,
              "a time's link reads back as the time");
    }
    return 0;
}
