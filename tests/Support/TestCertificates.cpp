/*
 * Makes X.509 certificates with fresh P-256 keys in memory and turns them into PEM text or files.
 * The three public makers differ only in what they pass to make(), which fills in the fields, adds
 * the extensions and signs last. An authority's identity is handed to issued(), which signs with
 * that authority's key. Shared pointers with OpenSSL's own free functions hold the certificate and
 * the key, so copies of an identity share both.
 */
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace pm::TestCertificates {

namespace {

std::shared_ptr<EVP_PKEY> newKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        throw std::runtime_error("no key");
    return {key, EVP_PKEY_free};
}

// `value` is in OpenSSL's configuration syntax, such as "critical,CA:TRUE"; text it can't parse
// throws. For a self-signed certificate, issuer and certificate are the same object.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("bad extension");
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

void setName(X509_NAME* name, const QString& commonName)
{
    const QByteArray text = commonName.toUtf8();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, bytes, -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, bytes, -1, -1, 0);
}

// A null issuer means self-signed: the certificate then names itself as issuer and its own key
// signs it. `names` is ignored for an authority.
Identity make(const QString& commonName, const Identity* issuer, bool isAuthority, Validity validity,
              const QString& names = QString::fromLatin1(kLoopbackNames))
{
    static long serial = 1;
    Identity identity{{X509_new(), X509_free}, newKey()};
    X509* certificate = identity.certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++serial);
    // Offsets are in seconds from now: -1 day is -86400. A range such as {-30, -1} gives a
    // certificate that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(certificate), long(validity.fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(certificate), long(validity.toDays) * 86400);
    X509_set_pubkey(certificate, identity.key.get());
    // The subject must be set before the issuer name below, which for a self-signed certificate is
    // copied from this same subject.
    setName(X509_get_subject_name(certificate), commonName);
    X509* signer = issuer ? issuer->certificate.get() : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    if (isAuthority) {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(certificate, signer, NID_basic_constraints, "CA:FALSE");
        addExtension(certificate, signer, NID_subject_alt_name, names.toLatin1().constData());
    }
    EVP_PKEY* signingKey = issuer ? issuer->key.get() : identity.key.get();
    // The signature covers all the fields and extensions, so any change after this step would
    // invalidate it.
    if (X509_sign(certificate, signingKey, EVP_sha256()) <= 0)
        throw std::runtime_error("signing failed");
    return identity;
}

} // namespace

Identity selfSigned(const QString& commonName, Validity validity)
{
    return make(commonName, nullptr, false, validity);
}

Identity authority(const QString& commonName)
{
    return make(commonName, nullptr, true, {-1, 365});
}

Identity issued(const QString& commonName, const Identity& issuer, Validity validity, const QString& names)
{
    return make(commonName, &issuer, false, validity, names);
}

// Holds the certificate only; the private key isn't written.
QByteArray pem(const Identity& identity)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, identity.certificate.get());
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the bytes are copied before the BIO is freed.
    QByteArray text(data, length);
    BIO_free(bio);
    return text;
}

QString writePem(const Identity& identity, const QString& name)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pem(identity)) < 0)
        throw std::runtime_error("can't write the certificate");
    return path;
}

} // namespace pm::TestCertificates
