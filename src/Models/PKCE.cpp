/*
 * Turns random bytes into a verifier, hashes that verifier into a challenge, and puts the
 * challenge into the authorization address. The address never carries the verifier, so the same
 * object has to be kept for as long as the verifier is needed; a second make() gives one that
 * doesn't match.
 */
#include "Models/PKCE.h"

#include "Core/AppInfo.h"
#include "Foundation/WebAddress.h"
#include "Models/OpenRouterConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <openssl/err.h>
#include <openssl/rand.h>

namespace pm {

namespace {

constexpr int kVerifierBytes = 32;

// Base64 in the URL-safe alphabet without "=": 32 bytes give 43 characters.
QString urlSafeBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

PKCE::RandomFailure::RandomFailure(QString reason)
    : m_reason(std::move(reason))
{
}

QString PKCE::RandomFailure::localizedDescription() const
{
    //: %1 = the system's reason
    return QCoreApplication::translate("PKCE", "Parleyminder couldn't make a secure code to connect OpenRouter: %1")
        .arg(m_reason);
}

QByteArray PKCE::systemRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // RAND_bytes reports success with 1 alone. On any other result the buffer may still be
    // uninitialized memory, so it must not be returned.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) == 1)
        return bytes;
    // The error code is 0 when OpenSSL's queue is empty, and a known code may have no text; both
    // cases fall back to the number.
    const unsigned long error = ERR_get_error();
    const char* reason = error == 0 ? nullptr : ERR_reason_error_string(error);
    throw RandomFailure(reason ? QString::fromUtf8(reason) : QStringLiteral("error %1").arg(error));
}

PKCE::PKCE(QString verifier)
    : m_verifier(std::move(verifier))
{
}

PKCE PKCE::make(const RandomBytes& random)
{
    return PKCE(urlSafeBase64(random(kVerifierBytes)));
}

QString PKCE::challenge() const
{
    // The hash covers the verifier's characters, not the random bytes behind them. A SHA-256
    // digest has 32 bytes, hence 43 characters again.
    return urlSafeBase64(QCryptographicHash::hash(m_verifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl PKCE::authorizationURL(const QUrl& callback) const
{
    return WebAddress::withQuery(OpenRouterConnection::authorizationPage(),
                                 {{QStringLiteral("callback_url"), callback.toString(QUrl::FullyEncoded)},
                                  {QStringLiteral("code_challenge"), challenge()},
                                  {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                                  {QStringLiteral("key_label"), QLatin1String(AppInfo::kName)}});
}

} // namespace pm
