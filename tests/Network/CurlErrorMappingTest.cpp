/*
 * Checks how the facts left by an ended curl transfer are read as a URL error, a refused
 * certificate or an answer that isn't HTTP. The test's loop hands the facts of a row to
 * CurlErrorMapping::failure, compares the result with the row's failure, then asks HTTPRetryRules
 * whether the resulting code is worth another try. The rows share no state, so a new case needs
 * just a new row.
 */
#include "Foundation/URLError.h"
#include "Network/CurlErrorMapping.h"
#include "Network/HTTPRetryRules.h"
#include "Network/SecureConnectionFailure.h"

#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <ostream>

using namespace pm;
using CurlErrorMapping::Facts;
using CurlErrorMapping::Failure;
using CurlErrorMapping::Stop;
using Kind = Failure::Kind;

namespace pm::CurlErrorMapping {

// GoogleTest finds this by argument-dependent lookup, which is why it sits in
// pm::CurlErrorMapping; moved elsewhere, a failed comparison would no longer print these words.
void PrintTo(const Failure& failure, std::ostream* out)
{
    // Indexed by the integer value of Failure::Kind, so the names must keep the enum's order, and
    // a new kind needs a name here or the index runs past the array.
    static const char* const kinds[] = {"urlError", "refusedCertificate", "notHTTPResponse"};
    *out << kinds[int(failure.kind)] << " " << failure.urlCode << " TLS " << failure.tlsCode;
}

} // namespace pm::CurlErrorMapping

TEST(CurlErrorMapping, ReadsCurlsFailureAsTheURLErrorTheCertificateRefusalOrTheNonHTTPAnswerItWas)
{
    using namespace SecureConnectionFailure;
    // Members left out of a row's inner braces keep their defaults, so {CURLE_GOT_NOTHING} sets
    // the curl code alone.
    struct Case {
        const char* name;
        Facts facts;
        Failure failure;
        bool retried;
    };
    // Neighbouring rows often differ in one fact, to show which one decides.
    // CURLE_WEIRD_SERVER_REPLY alone is notHTTPResponse, but with status 200 it is
    // badServerResponse and retried. An expired certificate is refusedCertificate, yet the same
    // facts with Stop::cancelled give plain cancelled: a stop of our own outranks what curl
    // reported.
    const Case cases[] = {
        {"a handshake broken before any certificate was judged", {CURLE_SSL_CONNECT_ERROR},
         {Kind::urlError, URLError::secureConnectionFailed}, true},
        {"a certificate our callback refused, the handshake then cut",
         {CURLE_SSL_CONNECT_ERROR, X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT},
         {Kind::refusedCertificate, URLError::serverCertificateUntrusted, kCertificateChainInvalid}, false},
        {"an untrusted chain", {CURLE_PEER_FAILED_VERIFICATION, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
         {Kind::refusedCertificate, URLError::serverCertificateUntrusted, kCertificateChainInvalid}, false},
        {"an expired certificate", {CURLE_PEER_FAILED_VERIFICATION, X509_V_ERR_CERT_HAS_EXPIRED},
         {Kind::refusedCertificate, URLError::serverCertificateHasBadDate, kCertificateExpired}, false},
        {"a certificate not yet valid", {CURLE_PEER_FAILED_VERIFICATION, X509_V_ERR_CERT_NOT_YET_VALID},
         {Kind::refusedCertificate, URLError::serverCertificateNotYetValid, kCertificateNotYetValid}, false},
        {"a certificate for another host, refused by curl alone", {CURLE_PEER_FAILED_VERIFICATION},
         {Kind::refusedCertificate, URLError::serverCertificateUntrusted, kCertificateChainInvalid}, false},
        {"an answer whose first line isn't HTTP", {CURLE_UNSUPPORTED_PROTOCOL}, {Kind::notHTTPResponse}, false},
        {"an answer that isn't HTTP after a redirect", {CURLE_UNSUPPORTED_PROTOCOL, 0, 302},
         {Kind::notHTTPResponse}, false},
        {"an address of another scheme", {CURLE_UNSUPPORTED_PROTOCOL, 0, 0, false},
         {Kind::urlError, URLError::unsupportedURL}, false},
        {"a redirect to an address of another scheme", {CURLE_UNSUPPORTED_PROTOCOL, 0, 302, false},
         {Kind::urlError, URLError::unsupportedURL}, false},
        {"garbage before any status", {CURLE_WEIRD_SERVER_REPLY}, {Kind::notHTTPResponse}, false},
        {"an HTTP answer with a broken header", {CURLE_WEIRD_SERVER_REPLY, 0, 200},
         {Kind::urlError, URLError::badServerResponse}, true},
        {"cancelled", {CURLE_ABORTED_BY_CALLBACK, 0, 0, true, Stop::cancelled}, {Kind::urlError, URLError::cancelled},
         false},
        {"idle too long", {CURLE_ABORTED_BY_CALLBACK, 0, 0, true, Stop::idleTimeout},
         {Kind::urlError, URLError::timedOut}, true},
        {"cancelled in the middle of a refused handshake",
         {CURLE_PEER_FAILED_VERIFICATION, X509_V_ERR_CERT_HAS_EXPIRED, 0, true, Stop::cancelled},
         {Kind::urlError, URLError::cancelled}, false},
        {"aborted by no one of ours", {CURLE_ABORTED_BY_CALLBACK}, {Kind::urlError, URLError::unknown}, false},
        {"curl's own time limit", {CURLE_OPERATION_TIMEDOUT}, {Kind::urlError, URLError::timedOut}, true},
        {"no such host", {CURLE_COULDNT_RESOLVE_HOST}, {Kind::urlError, URLError::cannotFindHost}, true},
        {"a refused connection", {CURLE_COULDNT_CONNECT}, {Kind::urlError, URLError::cannotConnectToHost}, true},
        {"a connection cut while receiving", {CURLE_RECV_ERROR}, {Kind::urlError, URLError::networkConnectionLost},
         true},
        {"an empty reply", {CURLE_GOT_NOTHING}, {Kind::urlError, URLError::networkConnectionLost}, true},
        {"a broken compressed body", {CURLE_BAD_CONTENT_ENCODING}, {Kind::urlError, URLError::cannotDecodeContentData},
         false},
        {"a malformed address", {CURLE_URL_MALFORMAT}, {Kind::urlError, URLError::badURL}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Failure failure = CurlErrorMapping::failure(test.facts);
        EXPECT_EQ(failure, test.failure);
        // The kind is tested first, so an answer that isn't HTTP counts as not retried without its
        // code being looked at. Refused certificates do go through the retry rules, which must
        // call their codes lasting.
        EXPECT_EQ(failure.kind != Kind::notHTTPResponse && HTTPRetryRules::isTransientNetworkError(failure.urlCode),
                  test.retried);
    }
}
