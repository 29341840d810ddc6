#pragma once
// Feeding a streamed body to a reader as the network would, in pieces of one size, and what
// the answer readers make of it: the answer, the user-facing error, or a failure the client
// may retry (its status and message). Header-only; the fuzz target's thread.

#include "Network/HTTPFailure.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace pm::fuzz {

// A fuzz input read as the size of the pieces the body arrives in (its first byte, 1 to 64
// bytes) and the body after it; none for an empty input.
struct PiecedBody {
    qsizetype piece;
    QByteArrayView body;

    static std::optional<PiecedBody> of(const uint8_t* data, size_t size)
    {
        if (size == 0)
            return std::nullopt;
        return PiecedBody{data[0] % 64 + 1, QByteArrayView(data + 1, qsizetype(size) - 1)};
    }
};

template <typename Read>
void inPieces(QByteArrayView body, qsizetype piece, Read read)
{
    for (qsizetype at = 0; at < body.size(); at += piece)
        read(body.sliced(at, std::min(piece, body.size() - at)));
}

struct Retry {
    int status;
    QString message;
    bool operator==(const Retry&) const = default;
};

template <typename Error, typename Reader>
using Outcome = std::variant<decltype(std::declval<Reader&>().finish()), Error, Retry>;

// Reads the body and finishes the reader.
template <typename Error, typename Reader>
Outcome<Error, Reader> outcome(Reader& reader, QByteArrayView body, qsizetype piece)
{
    try {
        inPieces(body, piece, [&reader](QByteArrayView bytes) { reader.read(bytes); });
        return reader.finish();
    } catch (const Error& error) {
        return error;
    } catch (const HTTPFailure& failure) {
        return Retry{failure.status(), failure.message()};
    }
}

} // namespace pm::fuzz
