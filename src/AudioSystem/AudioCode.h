#pragma once
// The codes of the audio layer: its properties, scopes, statuses, transports and formats, each
// 32 bits made of four characters, and their printable text, which errors show.
// Stateless; any thread.

#include <QString>
#include <cstdint>

namespace pm::AudioCode {

// 'dev#' as the 32-bit code, most significant byte first.
constexpr uint32_t of(const char (&characters)[5])
{
    return (uint32_t(uint8_t(characters[0])) << 24) | (uint32_t(uint8_t(characters[1])) << 16)
        | (uint32_t(uint8_t(characters[2])) << 8) | uint32_t(uint8_t(characters[3]));
}

// The four characters between single quotes when all are printable ASCII,
// otherwise the code as a signed decimal.
QString text(uint32_t code);

} // namespace pm::AudioCode
