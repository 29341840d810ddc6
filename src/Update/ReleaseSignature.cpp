/*
 * Rebuilds the signed text from the release's fields and a digest, and has OpenSSL check the
 * release's signature over it. verify() turns away an empty key first, then one that doesn't
 * decode, then a signature that doesn't match; returning without an exception is the only sign of
 * success.
 */
#include "Update/ReleaseSignature.h"

#include "Update/AppRelease.h"
#include "Update/UpdateError.h"

#include <QCoreApplication>
#include <memory>
#include <openssl/evp.h>

namespace pm {

namespace {

constexpr char kPrefix[] = "parleyminder-update-v1\n";
constexpr qsizetype kKeySize = 32;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

Key publicKeyFrom(const QString& base64)
{
    // Aborting on errors makes a stray character fail the key; the default mode would skip it.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // OpenSSL is told the constant length below, so the size has to be checked first, or a shorter
    // key would be read past its end.
    if (!decoded || decoded.decoded.size() != kKeySize)
        return nullptr;
    const auto* raw = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    return Key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw, size_t(kKeySize)));
}

bool signs(EVP_PKEY* key, const QByteArray& signature, const QByteArray& message)
{
    DigestContext context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named here and the message goes through in one
    // call below.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) != 1)
        return false;
    // Only 1 means a match; a mismatch gives 0 and other failures may be negative, so the result
    // can't be tested as a plain truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
        == 1;
}

} // namespace

QByteArray ReleaseSignature::message(const QString& identifier, const AppRelease& release, const QString& sha256)
{
    QByteArray text(kPrefix);
    for (const QString& line : {identifier, release.version.version, release.version.build, sha256})
        text += line.toUtf8() + '\n';
    return text;
}

void ReleaseSignature::verify(const AppRelease& release, const QString& sha256, const QString& identifier,
                              const QString& publicKey)
{
    if (publicKey.isEmpty())
        throw UpdateError::localBuild();
    const Key key = publicKeyFrom(publicKey);
    if (!key)
        throw UpdateError::untrusted(QCoreApplication::translate("ReleaseSignature", "the update key can't be read"));
    if (!signs(key.get(), release.signature, message(identifier, release, sha256)))
        throw UpdateError::untrusted(
            QCoreApplication::translate("ReleaseSignature", "its signature doesn't match the update key"));
}

} // namespace pm
