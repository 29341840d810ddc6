#include "Foundation/ByteSearch.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

using namespace pm;

TEST(ByteSearch, FindsANeedleWhereverItStands)
{
    const QByteArray text = "the quarterly numbers: zanzibar, caf\xc3\xa9 and \xff\xfe bytes.";
    const struct {
        QByteArray needle;
        bool found;
    } cases[] = {
        {"", true},
        {"t", true},
        {"the", true},                          // at the very start
        {"bytes.", true},                       // at the very end, within the last block
        {text, true},
        {text + "!", false},                    // longer than the text
        {"zanzibar", true},
        {"zanzibaz", false},                    // first and last bytes fit only in part
        {"z r", false},
        {"caf\xc3\xa9", true},
        {"\xff\xfe", true},                     // bytes above 0x7f
        {"\xfe\xff", false},
        {"quarterly numbers: zanzibar, c", true},   // longer than a block
        {"quarterly numbers: zanzibar, d", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteSearch::contains(text, c.needle), c.found) << c.needle.toStdString();
    EXPECT_FALSE(ByteSearch::contains(QByteArrayView(), "a"));
    EXPECT_TRUE(ByteSearch::contains(QByteArrayView(), ""));
}

// Few different bytes make near misses common: every length and place against the plain search.
// The texts are the starts of longer ones, so that a look past the end finds what isn't there.
TEST(ByteSearch, AgreesWithThePlainSearchOnRandomTexts)
{
    std::mt19937 random(7);
    const QByteArray alphabet("ab\x80\xff", 4);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    const auto text = [&](int length) {
        QByteArray made;
        for (int i = 0; i < length; ++i)
            made.append(alphabet[pick(random)]);
        return made;
    };
    for (int haystackLength = 0; haystackLength <= 70; ++haystackLength) {
        for (int needleLength = 0; needleLength <= 20; ++needleLength) {
            for (int round = 0; round < 20; ++round) {
                const QByteArray longer = text(haystackLength + 16);
                const QByteArrayView haystack = QByteArrayView(longer).first(haystackLength);
                const QByteArray needle = text(needleLength);
                ASSERT_EQ(ByteSearch::contains(haystack, needle), haystack.indexOf(needle) >= 0)
                    << haystack.toByteArray().toHex().toStdString() << " / " << needle.toHex().toStdString();
            }
        }
    }
}
