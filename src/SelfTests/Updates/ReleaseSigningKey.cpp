/*
 * Makes a new Ed25519 key pair in memory for each object, publishes the public half as Base64 text
 * and signs with the private half. The constructor either completes both or throws Failure, so
 * sign can count on a usable pair.
 */
#include "SelfTests/Updates/ReleaseSigningKey.h"

#include <openssl/evp.h>

namespace pm {

namespace {

constexpr size_t kSigningKeySize = 32;
constexpr size_t kSigningSignatureSize = 64;

struct SigningKeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct SigningContextDeleter {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct SigningDigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

struct ReleaseSigningKey::Key {
    std::unique_ptr<EVP_PKEY, SigningKeyDeleter> pair;
};

ReleaseSigningKey::ReleaseSigningKey() : m_key(std::make_unique<Key>())
{
    const std::unique_ptr<EVP_PKEY_CTX, SigningContextDeleter> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1)
        throw Failure();
    // From here on the pair has an owner, so the throw below frees it too.
    m_key->pair.reset(made);
    QByteArray raw(qsizetype(kSigningKeySize), '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    size_t size = kSigningKeySize;
    if (EVP_PKEY_get_raw_public_key(made, reinterpret_cast<unsigned char*>(raw.data()), &size) != 1
        || size != kSigningKeySize)
        throw Failure();
    m_publicKey = QString::fromLatin1(raw.toBase64());
}

// Defaulted here, where Key is a complete type, as the unique_ptr needs that to delete it.
ReleaseSigningKey::~ReleaseSigningKey() = default;

QByteArray ReleaseSigningKey::sign(const QByteArray& message) const
{
    const std::unique_ptr<EVP_MD_CTX, SigningDigestDeleter> context(EVP_MD_CTX_new());
    QByteArray signature(qsizetype(kSigningSignatureSize), '\0');
    // Capacity in, length out; anything but 64 bytes counts as a failure.
    size_t size = kSigningSignatureSize;
    // Ed25519 signs the message in one go, without a digest of its own.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key->pair.get()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                          reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
               != 1
        || size != kSigningSignatureSize)
        throw Failure();
    return signature;
}

} // namespace pm
