#include "AudioSystem/AudioCode.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

struct CodeCase {
    uint32_t code;
    const char* text;
};

TEST(AudioCode, PrintsFourPrintableBytesQuotedAndAnythingElseAsSignedDecimal)
{
    const CodeCase cases[] = {
        {AudioCode::of("stm#"), "'stm#'"},
        {AudioCode::of("uid "), "'uid '"},          // a space is printable
        {AudioCode::of("!dev"), "'!dev'"},
        {AudioCode::of("~~~~"), "'~~~~'"},          // 126 is the last printable byte
        {static_cast<uint32_t>(-50), "-50"},
        {0, "0"},
        {0x7F646576u, "2137286006"},                // first byte 127
        {0x64657601u, "1684370945"},                // last byte below 32
        {0x1F646576u, "526673270"},                 // first byte 31
        {0xE9646576u, "-379296394"},                // a byte above 127 reads as negative
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(AudioCode::text(code), QString::fromLatin1(text)) << text;
}

} // namespace
} // namespace pm
