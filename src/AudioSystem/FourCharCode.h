#pragma once
// Four-character codes: the 32-bit selectors and statuses of the audio layer, and
// their printable text.
// Stateless; any thread.

#include <QString>
#include <cstdint>

namespace pm {

// 'dev#' as the 32-bit code, most significant byte first.
constexpr uint32_t fourCharCode(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16)
        | (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The four characters between single quotes when all are printable ASCII,
// otherwise the code as a signed decimal.
QString describeFourCharCode(uint32_t code);

} // namespace pm
