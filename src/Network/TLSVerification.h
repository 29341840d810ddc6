#pragma once
// What OpenSSL's certificate check found during one transfer's handshake (the first
// failure and the chain the server sent), and how it reads as the platform's codes.
// The facts are written by the verify callback on the transfer's own thread.

#include <QStringList>

namespace pm {

class TLSVerification {
public:
    struct Facts {
        int verifyError = 0;          // X509_V_OK when nothing failed
        QStringList chainSubjects;    // subject summaries as the server sent them, its own first
    };

    // The URL error code and the TLS code a failed certificate check stands for.
    struct Codes {
        int urlCode;
        int tlsCode;
    };

    // For CURLOPT_SSL_CTX_FUNCTION: keeps OpenSSL's verdict and adds a verify callback
    // that fills the Facts given as the user pointer.
    static int installOnContext(void* curl, void* sslContext, void* facts);

    static Codes codes(int verifyError);

    // A certificate's short name: its common name, else its organisation, else the
    // whole subject on one line.
    static QString subjectSummary(const void* x509);
};

} // namespace pm
