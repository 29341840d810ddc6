#pragma once
// An Ed25519 key pair made afresh for one run of the update checks, signing release statements
// as the developer's signing tool does. Owns the OpenSSL key; the thread that runs the checks.

#include <QByteArray>
#include <QString>
#include <memory>

namespace pm {

class ReleaseSigningKey {
public:
    // Throws ReleaseSigningKey::Failure when OpenSSL can't make a key.
    ReleaseSigningKey();
    ~ReleaseSigningKey();
    ReleaseSigningKey(const ReleaseSigningKey&) = delete;
    ReleaseSigningKey& operator=(const ReleaseSigningKey&) = delete;

    // Base64 of the raw 32 bytes, as builds compile the update key in.
    const QString& publicKey() const { return m_publicKey; }

    // The 64-byte signature of the message. Throws ReleaseSigningKey::Failure.
    QByteArray sign(const QByteArray& message) const;

    struct Failure : std::exception {
        const char* what() const noexcept override { return "OpenSSL couldn't make or use an Ed25519 key"; }
    };

private:
    struct Key;
    std::unique_ptr<Key> m_key;
    QString m_publicKey;
};

} // namespace pm
