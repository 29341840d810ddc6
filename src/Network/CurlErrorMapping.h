#pragma once
// How a transfer that libcurl ended in an error reads as the platform's failure: a URL
// error code (with the TLS code when a certificate was refused) or an answer that isn't HTTP.
// Pure functions of what the exchange saw; any thread.

#include <curl/curl.h>

namespace pm::CurlErrorMapping {

// Why the exchange itself stopped the transfer, if it did.
enum class Stop { none, cancelled, idleTimeout };

struct Facts {
    CURLcode result = CURLE_OK;
    int verifyError = 0;     // what our verify callback saw refused; X509_V_OK (0) when it refused nothing
    long status = 0;         // the last HTTP status curl read, redirects included; 0 before any
    bool webAddress = true;  // the address last reached for (after redirects) is http or https
    Stop stop = Stop::none;
};

struct Failure {
    enum class Kind { urlError, refusedCertificate, notHTTPResponse };
    Kind kind = Kind::urlError;
    int urlCode = 0;  // the URL error code; 0 for an answer that isn't HTTP
    int tlsCode = 0;  // the TLS code of a refused certificate; 0 otherwise
    bool operator==(const Failure&) const = default;
};

Failure failure(const Facts& facts);

} // namespace pm::CurlErrorMapping
