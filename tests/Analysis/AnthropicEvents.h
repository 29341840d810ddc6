#pragma once
// The server-sent events of a streamed Anthropic answer that the engine's and the reader's
// checks share.

#include <QByteArray>

namespace pm::test {

inline QByteArray event(const QByteArray& type, const QByteArray& data)
{
    return "event: " + type + "\ndata: " + data + "\n\n";
}

inline const QByteArray kHel = event("content_block_delta", R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hel"}})");
inline const QByteArray kLo = event("content_block_delta", R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"lo\n"}})");
inline const QByteArray kStop = event("message_stop", R"({"type":"message_stop"})");

} // namespace pm::test
