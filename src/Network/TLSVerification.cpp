/*
 * Listens in on OpenSSL's certificate check to note the peer's chain and the reason for a refusal,
 * then maps that reason to URL and TLS error codes. installOnContext() stores the facts pointer in
 * the SSL context, and verifyCallback() finds it again through factsOf() during the handshake. The
 * facts must therefore outlive every handshake made with that context.
 */
#include "Network/TLSVerification.h"

#include "Foundation/URLError.h"
#include "Network/SecureConnectionFailure.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace pm {

namespace {

QString nameEntry(X509_NAME* name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    // A negative length means no buffer was allocated. On success the buffer belongs to this
    // function, so the text is copied before the buffer is freed.
    if (length < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

TLSVerification::Facts* factsOf(X509_STORE_CTX* store)
{
    // The callback gets no user pointer, so the facts are reached from the store through its SSL
    // to the context's app data.
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (!ssl)
        return nullptr;
    return static_cast<TLSVerification::Facts*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
}

QStringList subjectsOf(STACK_OF(X509) * chain)
{
    QStringList subjects;
    // A null chain gives an empty list.
    for (int index = 0; chain && index < sk_X509_num(chain); ++index)
        subjects.append(TLSVerification::subjectSummary(sk_X509_value(chain, index)));
    return subjects;
}

// Records, never decides: the verdict OpenSSL reached stands.
int verifyCallback(int preverifyOK, X509_STORE_CTX* store)
{
    TLSVerification::Facts* facts = factsOf(store);
    if (!facts)
        return preverifyOK;
    // OpenSSL can call this several times in one handshake; the chain is read once, in the order
    // the peer sent it.
    if (facts->chainSubjects.isEmpty())
        facts->chainSubjects = subjectsOf(X509_STORE_CTX_get0_untrusted(store));
    // Keeps the first failure, so a later call can't replace the original reason.
    if (!preverifyOK && facts->verifyError == X509_V_OK)
        facts->verifyError = X509_STORE_CTX_get_error(store);
    return preverifyOK;
}

} // namespace

int TLSVerification::installOnContext(void*, void* sslContext, void* facts)
{
    auto* context = static_cast<SSL_CTX*>(sslContext);
    SSL_CTX_set_app_data(context, facts);
    // This call sets mode and callback together, so the current mode is passed back in; a fixed
    // one would override whether the peer is checked.
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), verifyCallback);
    return CURLE_OK;
}

TLSVerification::Codes TLSVerification::codes(int verifyError)
{
    switch (verifyError) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return {URLError::serverCertificateHasBadDate, SecureConnectionFailure::kCertificateExpired};
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return {URLError::serverCertificateNotYetValid, SecureConnectionFailure::kCertificateNotYetValid};
    // Any other value, such as a self-signed certificate or an unknown issuer, reads as untrusted.
    default:
        return {URLError::serverCertificateUntrusted, SecureConnectionFailure::kCertificateChainInvalid};
    }
}

QString TLSVerification::subjectSummary(const void* x509)
{
    X509_NAME* name = X509_get_subject_name(static_cast<const X509*>(x509));
    if (!name)
        return {};
    // Prefers the common name and falls back to the organization, as some issuing certificates
    // carry no common name.
    for (const int nid : {NID_commonName, NID_organizationName}) {
        const QString entry = nameEntry(name, nid);
        if (!entry.isEmpty())
            return entry;
    }
    // With neither name present, the whole subject is written on one line, cut to fit the buffer
    // with its closing null.
    char line[512];
    X509_NAME_oneline(name, line, sizeof line);
    return QString::fromUtf8(line);
}

} // namespace pm
