#include "Library/SearchSignature.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Letters and breaks, no digits, in words of one to eleven letters.
QByteArray words(qsizetype size, const QByteArray& letters = "etaoinshrdlucmfw")
{
    QByteArray text;
    for (qsizetype at = 0; text.size() < size; ++at) {
        const bool ends = at % 11 == 10 || (at * 7) % 5 == 0;
        text += ends ? (at % 3 == 0 ? '\n' : ' ') : letters[(at * at + 3 * at) % letters.size()];
    }
    return text.left(size);
}

bool holdsBreak(QByteArrayView term)
{
    return term.contains(' ') || term.contains('\n') || term.contains('\t') || term.contains('\r');
}

// Every stretch of a text that holds no break may be held, wherever it stands against the
// blocks the text is read in (the sizes around 16 and 32) and however far the bits were halved
// (the sizes up to many thousand); a term of bytes the text doesn't have is not.
TEST(SearchSignature, EveryStretchOfTheTextMayBeHeldAndOneOfOtherBytesIsNot)
{
    QList<QByteArray> texts = {"", "ab", "abc", "abcd", "ab cd", "\xc3\xa9t\xc3\xa9 caf\xc3\xa9",
                               "\xce\xb1\xce\xb8\xce\xb7\xce\xbd\xce\xb1 \xe4\xbc\x9a\xe8\xae\xae"};
    for (const qsizetype size : {14, 15, 16, 17, 18, 31, 32, 33, 34, 47, 48, 49, 100, 5000, 70000, 300000})
        texts.append(words(size));
    texts.append(QByteArray(40, 'a'));
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(testing::Message() << text.size() << " bytes: " << text.left(24).toStdString());
        const SearchSignature signature(text);
        const qsizetype step = text.size() > 10000 ? 97 : 1;
        for (qsizetype start = 0; start < text.size(); start += step) {
            for (qsizetype length = 1; length <= 12 && start + length <= text.size(); ++length) {
                const QByteArrayView term = QByteArrayView(text).sliced(start, length);
                if (!holdsBreak(term)) {
                    ASSERT_TRUE(signature.mayHold(term)) << "at " << start << ": " << term.toByteArray().toStdString();
                }
            }
        }
        for (const char* absent : {"0123456789", "9876543210", "zzzzzz"})
            EXPECT_FALSE(signature.mayHold(absent)) << absent;
    }
}

} // namespace
} // namespace pm
