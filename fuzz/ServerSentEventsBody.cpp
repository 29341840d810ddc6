// A streamed answer's body as the network delivers it, in pieces: the first byte sets the
// piece size (1 to 64 bytes), the rest is the body. However it is cut, the body gives the
// events it gives when read whole, no more events than it has line feeds, plus the one
// finish() reads, and a finished reader holds nothing.

#include "Analysis/ServerSentEvents.h"
#include "FuzzCheck.h"
#include "StreamPieces.h"

#include <cstdint>

namespace {

using pm::ServerSentEvents;
using pm::fuzz::check;

QStringList readWhole(QByteArrayView body)
{
    ServerSentEvents reader;
    QStringList events = reader.read(body);
    events += reader.finish();
    return events;
}

QStringList readInPieces(QByteArrayView body, qsizetype piece, ServerSentEvents& reader)
{
    QStringList events;
    pm::fuzz::inPieces(body, piece, [&](QByteArrayView bytes) { events += reader.read(bytes); });
    events += reader.finish();
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = pm::fuzz::PiecedBody::of(data, size);
    if (!input)
        return 0;
    const auto [piece, body] = *input;

    const QStringList whole = readWhole(body);
    ServerSentEvents reader;
    check(readInPieces(body, piece, reader) == whole, "the events don't depend on where the body is cut");
    check(whole.size() <= body.count('\n') + 1, "an event is closed by a blank line or the body's end");
    check(reader.read("\n\n").isEmpty() && reader.finish().isEmpty(), "a finished reader holds no line and no data");
    return 0;
}
