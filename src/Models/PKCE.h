#pragma once
// The proof key of one OpenRouter connect attempt: a fresh secret verifier, its SHA-256
// challenge, and the browser's authorization address that carries the challenge.
// A plain value; any thread.

#include "Foundation/AppError.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace pm {

class PKCE {
public:
    // The system's generator could give no secure random bytes: nothing can be sent.
    class RandomFailure : public AppError {
    public:
        explicit RandomFailure(QString reason);
        const QString& reason() const { return m_reason; }
        QString localizedDescription() const override;

    private:
        QString m_reason;
    };

    // Gives `count` cryptographically secure random bytes or throws RandomFailure.
    using RandomBytes = std::function<QByteArray(int count)>;

    // OpenSSL's generator.
    static QByteArray systemRandomBytes(int count);

    explicit PKCE(QString verifier);
    // A new verifier from 32 random bytes.
    static PKCE make(const RandomBytes& random = &PKCE::systemRandomBytes);

    const QString& verifier() const { return m_verifier; }
    // The verifier's S256 challenge, 43 characters.
    QString challenge() const;
    // OpenRouter's authorization page asking to send the browser back to `callback`.
    QUrl authorizationURL(const QUrl& callback) const;

private:
    QString m_verifier;
};

} // namespace pm
