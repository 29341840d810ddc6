#include "Library/SearchText.h"

#include "Foundation/TextFolding.h"
#include "Support/SiteBytes.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::kSite;

// What the bytes give when decoded as a whole, the removed text taken out of the decoded
// text and the rest prepared as text: the way the UTF-8 preparation must agree with.
std::optional<QByteArray> preparedAsText(const QByteArray& bytes, const QByteArray& removed)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (!removed.isEmpty())
        text.remove(QString::fromUtf8(removed));
    return SearchText::prepare(text);
}

// The thread's prepared bytes, kept before it prepares another text.
std::optional<QByteArray> preparedAsBytes(const QByteArray& bytes, const QByteArray& removed)
{
    const std::optional<QByteArrayView> prepared = SearchText::prepareUTF8(bytes, removed);
    return prepared ? std::optional(prepared->toByteArray()) : std::nullopt;
}

TEST(SearchText, BytesArePreparedAsTheirDecodedText)
{
    const char16_t* const texts[] = {
        u"",
        u"  \n\t\r\n",
        u"Weekly SYNC: Budget, ROADMAP and the Q3 numbers [00:10:00] Speaker 1: OK.",
        u"Café CAFE\u0301 cafe\u0301s \u0301alone e\u0301",      // precomposed, combining, a mark opening a word
        u"Straße STRASSE ß ẞ",
        u"İstanbul ISTANBUL ıi Iı \u0130\u0307",                  // Turkish dotted and dotless i
        u"ＡＢＣ ｶﾞｲﾄﾞ ﾊﾟｰﾄﾅｰ",                                  // full and half width
        u"\U0001D400\U0001D401 \U00010400\U00010428 😀 x😀y",     // beyond the first plane, with case
        u"\uFEFFbom at the start and \uFEFF in the middle",
        u"\u1100\u1161 \u1100 \u1161 가",                          // jamo that compose only side by side
        u"Ἀθῆναι ὁδός ΣΟΦΙΑ",
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{ abcdefghijklmnopqrstuvwxyz é ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        // Words longer than a block of bytes, beyond ASCII at their start, middle and end.
        u"ÉCOLEPOLYTECHNIQUEFÉDÉRALE Zusammenarbeitsvereinbarungß ABCDEFGHIJKLMNOPQRSTUVWXYZÅ",
        // Case beyond ASCII: signs, ligatures, title case, letters that fold to two.
        u"\u212Aelvin \uFB01nance \u01C5ungla \u0149 \u1E9E \u03A3\u039F\u03A6\u0399\u0391\u03A3",
        u"a\tb\nc\rd e\r\n\u00C9\t\t\u00C9\n\n\u00C9  \u00C9\r\rz",   // every kind of break beside the words
        u"\u3000ideographic\u3000space\u00A0no-break\u00A0space",      // white space that is not a break
    };
    for (const char16_t* text : texts) {
        const QByteArray bytes = QString::fromUtf16(text).toUtf8();
        SCOPED_TRACE(bytes.toStdString());
        const std::optional<QByteArray> prepared = preparedAsBytes(bytes, {});
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(*prepared, preparedAsText(bytes, {}));
        // Every split of the text into blocks of bytes meets the same rule, with a word or a
        // break before it.
        for (qsizetype offset = 1; offset < 34; ++offset) {
            for (const char filler : {'A', ' '}) {
                const QByteArray shifted = QByteArray(offset, filler) + bytes;
                EXPECT_EQ(preparedAsBytes(shifted, {}), preparedAsText(shifted, {})) << offset;
            }
        }
    }
}

// Characters that fold on their own are written as their folded forms side by side: every
// character of the first plane, next to ASCII, itself and its neighbour, and before a combining
// mark, a half-width voicing mark and a jamo that could join or compose with it, prepares as
// the text folded whole (TextFolding) does.
TEST(SearchText, EveryCharacterOfTheFirstPlanePreparesAsTheTextFoldedWhole)
{
    for (char32_t first = 0x80; first < 0x10000; first += 64) {
        QString text;
        for (char32_t code = first; code < first + 64; ++code) {
            if (code >= 0xD800 && code < 0xE000)
                continue;
            const QString c = QString::fromUcs4(&code, 1);
            const char32_t next = code + 1 == 0xD800 ? 0xE000 : code + 1;
            text += u'a' + c + u'B' + c + c + QString::fromUcs4(&next, 1) + u' ' + c
                    + QString::fromUtf16(u"\u0301 ") + c + QString::fromUtf16(u"\uFF9E ") + c
                    + QString::fromUtf16(u"\u1161 Z") + c + u'\n';
        }
        SCOPED_TRACE("from U+" + QByteArray::number(quint32(first), 16).toStdString());
        const std::optional<QByteArray> prepared = preparedAsBytes(text.toUtf8(), {});
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(*prepared, TextFolding::fold(text).normalized(QString::NormalizationForm_C).toUtf8());
    }
}

// Text is read a block of bytes at a time, characters beyond ASCII one by one between blocks,
// and the last bytes, too few for a block, one by one: a character that folds to another
// length, to itself, or whose word folds whole, at every place of a stretch of capitals and of
// a word, with the text or a stretch before the removed text ending right after it or a little
// later, prepares as the decoded text.
TEST(SearchText, ACharacterAtEveryPlaceOfABlockPreparesAsTheDecodedText)
{
    const char16_t* const characters[] = {
        u"\u00C9",         // to one byte
        u"\u00DF",         // to two bytes of ASCII
        u"\u0149",         // two bytes to three
        u"\uFB03",         // three bytes to three of ASCII
        u"\u0414",         // to another of two bytes
        u"\u03B1",         // to itself
        u"\u4E2D",         // an ideograph, to itself
        u"\u30AC",         // a voiced kana, to the plain one
        u"\uFF21",         // full width, to ASCII
        u"e\u0301",        // a combining mark: the word folds whole
        u"\U0001F600",     // beyond the first plane: the word folds whole
        u"\u00C9\u03A3\u4E2D", // several in a row
    };
    for (const char16_t* character : characters) {
        const QByteArray bytes = QString::fromUtf16(character).toUtf8();
        SCOPED_TRACE(bytes.toHex().toStdString());
        for (qsizetype place = 0; place < 40; ++place) {
            for (const qsizetype after : {0, 1, 7, 20, 60}) {
                const QByteArray words = QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ AbCdEfGhIjKlMnO ").left(place);
                const QByteArray text = words + bytes + QByteArray("XyZ Wvu Tsr Q").repeated(5).left(after);
                EXPECT_EQ(preparedAsBytes(text, {}), preparedAsText(text, {})) << place << ' ' << after;
                // The removed text right after the character ends a stretch there.
                const QByteArray removing = words + bytes + kSite + QByteArray("XyZ Wvu Tsr Q").repeated(5).left(after);
                EXPECT_EQ(preparedAsBytes(removing, kSite), preparedAsText(removing, kSite)) << place << ' ' << after;
            }
        }
    }
}

// Words beyond ASCII are remembered, the latest in a small table of their own: far more of them
// than it holds, met again in turn, one after the other differing only in their last byte, and
// in case or accents from the others, still fold each as its own.
TEST(SearchText, ManyWordsBeyondASCIIFoldEachAsItsOwn)
{
    QString text;
    for (int round = 0; round < 2; ++round) {
        for (const char16_t* kind : {u"Caf\u00e9%1", u"CAF\u00c9%1", u"caf\u00e8%1", u"\u00e9t\u00e9%1"}) {
            for (int word = 0; word < 3000; ++word)
                text += QString::fromUtf16(kind).arg(word) + u' ';
        }
    }
    const QByteArray bytes = text.toUtf8();
    EXPECT_EQ(preparedAsBytes(bytes, {}), preparedAsText(bytes, {}));
}

TEST(SearchText, TheRemovedTextGoesAsItWouldFromTheDecodedText)
{
    const QByteArray texts[] = {
        "Transcribed by whisper (OpenAI) with " + kSite + "\nRecorded 2026-09-22 10:00\n",
        "Transcribed with https://" + kSite + "\n",
        kSite + kSite + kSite,
        "caf\xc3\xa9" + kSite + "\xc3\xa9t\xc3\xa9 " + kSite.left(kSite.size() - 1) + " " + kSite.toUpper(),
        "e" + kSite + "\xcc\x81 STRASSE" + kSite + "\xc3\x9f",   // the mark joins the e once the address goes
        "\xe1\x84\x80" + kSite + "\xe1\x85\xa1",                   // so do the jamo
        kSite.left(5) + kSite + kSite.mid(5),                      // an address around an address
        QByteArray(13, 'x') + kSite + "\xc3\xa9" + QByteArray(17, 'Y') + kSite,   // across blocks of bytes
    };
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.toStdString());
        const std::optional<QByteArray> prepared = preparedAsBytes(bytes, kSite);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(*prepared, preparedAsText(bytes, kSite));
    }
}

TEST(SearchText, BytesThatAreNotUTF8GiveNothing)
{
    const QByteArray texts[] = {
        "roadmap \xff\xfe",
        "caf\xe9 latin-1",
        "\xc0\xaf overlong",
        "\xed\xa0\x80 an encoded surrogate",
        "\xf4\x90\x80\x80 beyond the last code point",
        "a lone \x80 continuation",
        "cut off at the end \xe2\x82",
        "ASCII words, then \xc3",
        "\xc3" + kSite + "\xa9",   // halves of "é" that only taking the address out would join
        QByteArray(15, 'a') + "\xff" + QByteArray(40, 'b'),   // after a block's worth of plain bytes
        QByteArray(16, 'a') + "\xc3",
        QByteArray(31, 'a') + " \xc3\xa9\xa9 " + QByteArray(20, 'c'),
        // A stray continuation byte inside a block, after a character and opening one, with
        // blocks to come.
        QByteArray(7, 'a') + "\xc3\xa9\xa9" + QByteArray(60, 'c'),
        QByteArray(7, 'a') + "\xc3\xa9\xa9\xce\xb1" + QByteArray(60, 'c'),
        QByteArray(16, 'a') + "\x80" + QByteArray(60, 'b'),
    };
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        ASSERT_FALSE(preparedAsText(bytes, kSite).has_value()) << "the case itself is not UTF-8";
        EXPECT_FALSE(preparedAsBytes(bytes, kSite).has_value());
        EXPECT_FALSE(preparedAsBytes(bytes, {}).has_value());
    }
}

} // namespace
} // namespace pm
