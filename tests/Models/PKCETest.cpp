/*
 * Checks the PKCE pair used to connect to OpenRouter: how a verifier is made from random bytes,
 * how its challenge follows from it, and how the challenge travels in the authorization address.
 * Fixed verifiers and an injected byte generator make the results predictable.
 */
#include "Models/OpenRouterConnection.h"
#include "Models/PKCE.h"
#include "Support/FailureOf.h"
#include "Support/QtPrinters.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace pm {
namespace {

// 32 bytes are 256 bits; at 6 bits a character that takes 43 characters once the padding is left
// off. A SHA-256 digest has the same size, so the pattern fits challenges too.
const QRegularExpression kBase64URL(QStringLiteral("^[A-Za-z0-9_-]{43}$"));

TEST(PKCE, TheRFCExampleVerifierGivesItsPublishedChallenge)
{
    EXPECT_EQ(PKCE("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk").challenge(),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(PKCE, NewVerifiersAreFortyThreeURLSafeCharactersEachDifferent)
{
    QSet<QString> seen;
    for (int made = 0; made < 20; ++made) {
        const PKCE pkce = PKCE::make();
        EXPECT_TRUE(kBase64URL.match(pkce.verifier()).hasMatch()) << pkce.verifier().toStdString();
        EXPECT_TRUE(kBase64URL.match(pkce.challenge()).hasMatch()) << pkce.challenge().toStdString();
        EXPECT_FALSE(seen.contains(pkce.verifier())) << pkce.verifier().toStdString();
        seen.insert(pkce.verifier());
    }
}

TEST(PKCE, TheVerifierIsTheRandomBytesInURLSafeBase64WithoutPadding)
{
    // The first bytes are chosen to need the two characters that differ from plain Base64: fb fe
    // ff encodes to "-_7_", where the ordinary alphabet would give "+/7/".
    const QByteArray bytes = QByteArray::fromHex("fbfeff00" "3e3f40" "fbfffe" "00112233445566778899aabbccddeeff010203040506");
    ASSERT_EQ(bytes.size(), 32);
    const PKCE pkce = PKCE::make([&](int count) {
        EXPECT_EQ(count, 32);
        return bytes;
    });
    EXPECT_EQ(pkce.verifier(), "-_7_AD4_QPv__gARIjNEVWZ3iJmqu8zd7v8BAgMEBQY");
}

TEST(PKCE, TheAuthorizationAddressCarriesTheCallbackAndTheChallenge)
{
    const PKCE pkce("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    const QUrl address = pkce.authorizationURL(QUrl("http://localhost:51423/callback"));
    EXPECT_EQ(address.toString(QUrl::FullyEncoded),
              "https://openrouter.ai/auth?callback_url=http://localhost:51423/callback"
              "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256"
              "&key_label=Parleyminder");
    EXPECT_TRUE(address.toString().startsWith(OpenRouterConnection::authorizationPage().toString() + "?"));
}

// An error in the generator must come out of make, not lead to a verifier from a weaker source.
TEST(PKCE, AGeneratorThatFailsGivesNoVerifier)
{
    EXPECT_EQ(test::failureOf([] { PKCE::make([](int) -> QByteArray { throw PKCE::RandomFailure("no entropy"); }); }),
              "Parleyminder couldn't make a secure code to connect OpenRouter: no entropy");
}

} // namespace
} // namespace pm
