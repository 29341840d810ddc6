// A file's bytes walked as RIFF parts before FFmpeg may read them: the walks end, read only
// inside the file, refuse only a part that claims far more than the file holds, and find
// samples misstated only in a WAV file that has samples.

#include "FuzzCheck.h"
#include "Platform/AudioFile/RiffChunks.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const qint64 length = qint64(size);
    const pm::RiffChunks::Reader read = [&](qint64 offset, char* into, qint64 wanted) {
        pm::fuzz::check(offset >= 0 && wanted >= 0 && offset + wanted <= length, "reads only inside the file");
        const qint64 got = std::clamp<qint64>(length - offset, 0, wanted);
        std::copy_n(bytes + offset, got, into);
        return got;
    };
    if (pm::RiffChunks::samplesMisstated(read, length)) {
        const QByteArrayView file(bytes, qsizetype(size));
        pm::fuzz::check(file.startsWith("RIFF") && file.sliced(8).startsWith("WAVE") && file.indexOf("data", 12) >= 12,
                        "only a WAV file with samples has them misstated");
    }
    const std::optional<QByteArray> refused = pm::RiffChunks::overstated(read, length);
    if (!refused)
        return 0;
    pm::fuzz::check(refused->size() == 4 && refused != "data", "a refused part is named and isn't the samples");
    pm::fuzz::check(length >= 20 && QByteArrayView(bytes, 4) == "RIFF", "only a RIFF file is refused");
    const qsizetype at = QByteArrayView(bytes, size).indexOf(*refused, 12);
    pm::fuzz::check(at >= 12 && at + 8 <= length, "the refused part's header is in the file");
    pm::fuzz::check(!pm::RiffChunks::damaged(*refused).isEmpty(), "a refusal says why");
    return 0;
}
