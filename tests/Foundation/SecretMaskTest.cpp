#include "Foundation/SecretMask.h"

#include "Support/QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Keys of this check alone: the held secrets live as long as the process.
const QString kKey = QStringLiteral("sk-mask-v1-0123456789abcdefABCDEF");
const QString kToken = QStringLiteral("pmt_MaskToken_9f8e7d6c5b4a");
const QString kShortKey = QStringLiteral("sk-mask-42");  // 10 characters: masked only whole
const QString kTooShort = QStringLiteral("mask-7x");     // 7 characters: no key

class SecretMaskTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const QString& secret : {kKey, kToken, kShortKey, kTooShort})
            SecretMask::hold(secret);
    }
};

// Whether the text holds a run of `length` characters of the secret.
bool holdsPiece(const QString& text, const QString& secret, qsizetype length = SecretMask::kLongestPiece)
{
    for (qsizetype from = 0; from + length <= secret.size(); ++from) {
        if (text.contains(QStringView(secret).mid(from, length)))
            return true;
    }
    return false;
}

} // namespace

TEST_F(SecretMaskTest, MasksEveryHeldSecretAndEveryLongPieceOfOne)
{
    const QString key = SecretMask::maskOf(kKey);
    EXPECT_EQ(key, QStringLiteral("sk-m…CDEF"));
    const struct {
        QString text;
        QString masked;
    } cases[] = {
        {"Upstream failed for the key " + kKey, "Upstream failed for the key " + key},
        {"\"" + kKey + "\",\"" + kKey + "\"", "\"" + key + "\",\"" + key + "\""},
        {"token=" + kToken + ".", "token=" + SecretMask::maskOf(kToken) + "."},
        {"Incorrect key " + kKey.left(15) + "…", "Incorrect key sk-m…0123…"},
        {"tail " + kKey.mid(10, 12) + " end", "tail " + SecretMask::maskOf(kKey.mid(10, 12)) + " end"},
        {"tail " + kKey.mid(10, 11) + " end", "tail " + kKey.mid(10, 11) + " end"},
        {kKey + kToken, SecretMask::maskOf(kKey + kToken)},
        {"short " + kShortKey + "!", "short …!"},
        {"short " + kShortKey.left(9) + "!", "short " + kShortKey.left(9) + "!"},
        {"not a key: " + kTooShort, "not a key: " + kTooShort},
        {"Nothing secret here.", "Nothing secret here."},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecretMask::masked(c.text), c.masked) << c.text.toStdString();
    EXPECT_EQ(SecretMask::maskOf(QStringLiteral("0123456789a")), QStringLiteral("…"));
}

TEST_F(SecretMaskTest, LeavesNoLongPieceWhereverTheSecretsAreCutAndJoined)
{
    QRandomGenerator random(43);
    const QString filler = QStringLiteral("ab-0_9 ");
    for (int round = 0; round < 2000; ++round) {
        QString text;
        for (int part = int(random.bounded(1, 6)); part > 0; --part) {
            const QString& secret = random.bounded(2) ? kKey : kToken;
            const qsizetype from = random.bounded(secret.size());
            text += secret.mid(from, random.bounded(secret.size() - from + 1));
            for (int n = int(random.bounded(3)); n > 0; --n)
                text += filler[random.bounded(filler.size())];
        }
        const QString masked = SecretMask::masked(text);
        EXPECT_FALSE(holdsPiece(masked, kKey) || holdsPiece(masked, kToken)) << text.toStdString() << " → "
                                                                            << masked.toStdString();
    }
}
