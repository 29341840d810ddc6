// Section "Connect OpenRouter: PKCE and the browser's callback": the proof key, the address the
// browser is sent to, and what the browser's request line to the loopback address means; in
// memory, no port opened.

#include "SelfTests/Catalog/CatalogPKCEChecks.h"

#include "Core/AppInfo.h"
#include "Models/OAuthCallback.h"
#include "Models/PKCE.h"

#include <QHash>
#include <QUrlQuery>

namespace pm {

namespace {

// RFC 7636, Appendix B.
const QString kRFCVerifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
// The SHA-256 of the verifier's ASCII characters, in base64url without padding.
const QString kRFCChallenge = QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
// The URL-safe alphabet: - and _ in place of + and /, and no = since padding isn't used.
const QString kBase64URL = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

// True for an empty text as well, so the caller also checks the length.
bool isBase64URL(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return kBase64URL.contains(c); });
}

// The values come back percent-decoded, so an address passed as a parameter can be compared as it
// was. A name that occurs twice keeps its last value.
QHash<QString, QString> queryItems(const QUrl& url)
{
    QHash<QString, QString> items;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

void checkVerifiers(CatalogChecks& checks)
{
    checks.check(PKCE(kRFCVerifier).challenge() == kRFCChallenge,
                 QStringLiteral("the S256 challenge of RFC 7636's example verifier"));
    const PKCE first = PKCE::make();
    const PKCE second = PKCE::make();
    // 32 bytes are 256 bits; at 6 bits a character that makes 42.67, so 43 characters once the
    // padding is dropped.
    checks.check(first.verifier().size() == 43 && isBase64URL(first.verifier()) && first.verifier() != second.verifier(),
                 QStringLiteral("a new verifier: 43 base64url characters from 32 random bytes, different each time"),
                 [&] { return first.verifier(); });

    // Any port will do: nothing listens on it, and the address is only written into the page's
    // parameters.
    const QUrl callback(QStringLiteral("http://localhost:51423/callback"));
    const QUrl page = first.authorizationURL(callback);
    const QString pageText = page.toString(QUrl::FullyEncoded);
    const QHash<QString, QString> items = queryItems(page);
    // The parameters are looked up by name, so their order in the address is free. The challenge
    // goes into the page and the verifier stays behind for the key exchange, which is what ties
    // the two together.
    checks.check(pageText.startsWith(QStringLiteral("https://") + QLatin1String(AppInfo::kOpenRouterHost) + QStringLiteral("/auth?"))
                     && items.value(QStringLiteral("callback_url")) == callback.toString(QUrl::FullyEncoded)
                     && items.value(QStringLiteral("code_challenge")) == first.challenge()
                     && items.value(QStringLiteral("code_challenge_method")) == QStringLiteral("S256")
                     && items.value(QStringLiteral("key_label")) == QStringLiteral("Parleyminder"),
                 QStringLiteral("the authorization page: callback on localhost, S256 challenge, key named Parleyminder"),
                 [&] { return pageText; });
}

void checkCallbacks(CatalogChecks& checks)
{
    const auto parsed = [](const QString& line) { return OAuthCallback::parse(line); };
    checks.check(parsed(QStringLiteral("GET /callback?code=qrv-846 HTTP/1.1")) == OAuthCallback::code(QStringLiteral("qrv-846")),
                 QStringLiteral("the callback's code"));
    // Two things at once: the code is found by its name although state comes before it, and %2B
    // becomes a plus sign, not a space.
    checks.check(parsed(QStringLiteral("GET /callback?state=x&code=k%2Bm HTTP/1.1")) == OAuthCallback::code(QStringLiteral("k+m")),
                 QStringLiteral("percent-decoded"));
    // The description is preferred to the bare access_denied, as it is the part written for
    // people.
    checks.check(parsed(QStringLiteral("GET /callback?error=access_denied&error_description=User%20cancelled HTTP/1.1"))
                     == OAuthCallback::denied(QStringLiteral("User cancelled")),
                 QStringLiteral("an error instead of a code"));
    // The path is right, so the browser did come back: this is a refusal that ends the wait,
    // unlike the requests below that are to be passed over.
    checks.check(parsed(QStringLiteral("GET /callback HTTP/1.1")) == OAuthCallback::denied(QStringLiteral("no code came back")),
                 QStringLiteral("no code at all"));
    // Each later line is tried only while the earlier ones pass.
    const QStringList others{QStringLiteral("GET /favicon.ico HTTP/1.1"), QStringLiteral("POST /callback?code=q HTTP/1.1"),
                             QString()};
    // Another path, another method on the right path with a code, and an empty line. Each must
    // give other(), so that a browser's request for an icon doesn't end the connection.
    bool ignored = true;
    for (const QString& line : others)
        ignored = ignored && parsed(line) == OAuthCallback::other();
    checks.check(ignored, QStringLiteral("anything else isn't the callback"));
}

} // namespace

void CatalogPKCEChecks::checkPKCE()
{
    checkVerifiers(*this);
    checkCallbacks(*this);
}

} // namespace pm
