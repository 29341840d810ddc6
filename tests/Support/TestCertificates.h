#pragma once
// Certificates made at test time with OpenSSL: a self-signed one, a test authority and
// certificates it issues, valid or out of date, for 127.0.0.1.
// Plain values; any thread.

#include <QByteArray>
#include <QString>
#include <memory>

struct x509_st;
struct evp_pkey_st;

namespace pm::TestCertificates {

struct Identity {
    std::shared_ptr<x509_st> certificate;
    std::shared_ptr<evp_pkey_st> key;
};

struct Validity {
    int fromDays = -1;  // relative to now
    int toDays = 30;
};

inline constexpr char kLoopbackNames[] = "IP:127.0.0.1,DNS:localhost";

// commonName is also the subject's organisation; names are the hosts the certificate is
// for (OpenSSL's subjectAltName form), none for an authority.
Identity selfSigned(const QString& commonName, Validity validity = {});
Identity authority(const QString& commonName);
Identity issued(const QString& commonName, const Identity& issuer, Validity validity = {},
                const QString& names = QString::fromLatin1(kLoopbackNames));

QByteArray pem(const Identity& identity);
// Writes the certificate as PEM to a new file in the temporary folder; returns its path.
QString writePem(const Identity& identity, const QString& name);

} // namespace pm::TestCertificates
