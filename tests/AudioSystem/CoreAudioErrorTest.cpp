#include "AudioSystem/CoreAudioError.h"
#include "AudioSystem/FourCharCode.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

struct CodeCase {
    uint32_t code;
    const char* text;
};

TEST(FourCharCode, PrintsFourPrintableBytesQuotedAndAnythingElseAsSignedDecimal)
{
    const CodeCase cases[] = {
        {fourCharCode("stm#"), "'stm#'"},
        {fourCharCode("uid "), "'uid '"},           // a space is printable
        {fourCharCode("!dev"), "'!dev'"},
        {fourCharCode("~~~~"), "'~~~~'"},           // 126 is the last printable byte
        {static_cast<uint32_t>(-50), "-50"},
        {0, "0"},
        {0x7F646576u, "2137286006"},                // first byte 127
        {0x64657601u, "1684370945"},                // last byte below 32
        {0x1F646576u, "526673270"},                 // first byte 31
        {0xE9646576u, "-379296394"},                // a byte above 127 reads as negative
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(describeFourCharCode(code), QString::fromLatin1(text)) << text;
}

TEST(CoreAudioError, DescribesTheOperationAndTheStatus)
{
    const CoreAudioError tap(AudioStatus::kBadDevice, QStringLiteral("Creating the system audio tap"));
    EXPECT_EQ(tap.localizedDescription(), QStringLiteral("Creating the system audio tap failed ('!dev')"));
    EXPECT_EQ(tap.status(), static_cast<OSStatus>(fourCharCode("!dev")));
    EXPECT_STREQ(tap.what(), "Creating the system audio tap failed ('!dev')");

    const CoreAudioError parameter(-50, QStringLiteral("Reading 'uid ' of audio object 7"));
    EXPECT_EQ(parameter.localizedDescription(), QStringLiteral("Reading 'uid ' of audio object 7 failed (-50)"));
}

} // namespace
} // namespace pm
