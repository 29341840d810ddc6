#include "Network/CurlErrorMapping.h"

#include "Foundation/URLError.h"
#include "Network/TLSVerification.h"

#include <openssl/x509.h>

namespace pm::CurlErrorMapping {

namespace {

Failure urlError(int code)
{
    return {Failure::Kind::urlError, code, 0};
}

Failure notHTTP()
{
    return {Failure::Kind::notHTTPResponse, 0, 0};
}

// curl judges the chain and the host name itself and then says PEER_FAILED_VERIFICATION;
// its own verify result reads "not OK" from the start of every handshake, so after any
// other failure only a refusal our callback saw counts.
bool certificateRefused(const Facts& facts)
{
    return facts.result == CURLE_PEER_FAILED_VERIFICATION
        || (facts.result == CURLE_SSL_CONNECT_ERROR && facts.verifyError != X509_V_OK);
}

int networkCode(CURLcode result)
{
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT: return URLError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT: return URLError::cannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR: return URLError::networkConnectionLost;
    case CURLE_BAD_CONTENT_ENCODING: return URLError::cannotDecodeContentData;
    case CURLE_URL_MALFORMAT: return URLError::badURL;
    case CURLE_TOO_MANY_REDIRECTS: return URLError::httpTooManyRedirects;
    case CURLE_READ_ERROR: return URLError::requestBodyStreamExhausted;
    case CURLE_FILESIZE_EXCEEDED: return URLError::dataLengthExceedsMaximum;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return URLError::secureConnectionFailed;
    case CURLE_SSL_CERTPROBLEM: return URLError::clientCertificateRejected;
    default: return URLError::unknown;
    }
}

} // namespace

Failure failure(const Facts& facts)
{
    if (facts.stop == Stop::cancelled)
        return urlError(URLError::cancelled);
    if (facts.stop == Stop::idleTimeout)
        return urlError(URLError::timedOut);
    if (certificateRefused(facts)) {
        const TLSVerification::Codes codes = TLSVerification::codes(facts.verifyError);
        return {Failure::Kind::refusedCertificate, codes.urlCode, codes.tlsCode};
    }
    switch (facts.result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        // curl says the same of an address it won't reach and of an answer whose first
        // line isn't HTTP.
        return facts.webAddress ? notHTTP() : urlError(URLError::unsupportedURL);
    case CURLE_WEIRD_SERVER_REPLY:
        return facts.status > 0 ? urlError(URLError::badServerResponse) : notHTTP();
    default:
        return urlError(networkCode(facts.result));
    }
}

} // namespace pm::CurlErrorMapping
