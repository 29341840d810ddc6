// Bytes a later launch sends the running copy: a frame reads only when whole and within the
// limit, and whatever reads frames again to the very same bytes.

#include "App/InstanceMessage.h"
#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using pm::fuzz::check;
    using pm::InstanceMessage;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const InstanceMessage::Framing framing = InstanceMessage::framing(bytes);
    const std::optional<InstanceMessage> message = InstanceMessage::read(bytes);
    if (framing != InstanceMessage::Framing::complete) {
        check(!message, "only a whole frame reads");
        return 0;
    }
    check(bytes.size() <= InstanceMessage::kMaximumSize, "a whole frame is within the limit");
    if (!message)
        return 0;
    for (const QString& url : message->urls)
        check(!url.isEmpty() && !url.contains(QLatin1Char('\n')), "an address is one non-empty line");
    check(message->frame() == bytes, "a message frames again to the bytes it was read from");
    return 0;
}
