#pragma once
// A failure below HTTP (no answer at all), with the platform's URL error code and the
// extra facts it carries: failing address, TLS code, the peer's certificate chain.
// A value; thrown and caught on any thread.

#include "Foundation/AppError.h"

#include <QStringList>
#include <optional>

namespace pm {

class URLError : public AppError {
public:
    // The platform's codes, by their platform names.
    enum Code : int {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        dnsLookupFailed = -1006,
        httpTooManyRedirects = -1007,
        resourceUnavailable = -1008,
        notConnectedToInternet = -1009,
        redirectToNonExistentLocation = -1010,
        badServerResponse = -1011,
        userCancelledAuthentication = -1012,
        userAuthenticationRequired = -1013,
        zeroByteResource = -1014,
        cannotDecodeRawData = -1015,
        cannotDecodeContentData = -1016,
        cannotParseResponse = -1017,
        internationalRoamingOff = -1018,
        callIsActive = -1019,
        dataNotAllowed = -1020,
        requestBodyStreamExhausted = -1021,
        fileDoesNotExist = -1100,
        fileIsDirectory = -1101,
        noPermissionsToReadFile = -1102,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
        serverCertificateHasBadDate = -1201,
        serverCertificateUntrusted = -1202,
        serverCertificateHasUnknownRoot = -1203,
        serverCertificateNotYetValid = -1204,
        clientCertificateRejected = -1205,
        clientCertificateRequired = -1206,
        cannotLoadFromNetwork = -2000,
    };

    // What the platform keeps in an error's user info.
    struct UserInfo {
        std::optional<QString> localizedDescription;  // absent: the code's own sentence
        std::optional<QString> recoverySuggestion;
        QString failingURL;
        std::optional<int> streamErrorCode;           // the TLS layer's code
        QStringList peerCertificateSubjects;          // subject summaries, server's certificate first
        bool operator==(const UserInfo&) const = default;
    };

    explicit URLError(int code, UserInfo userInfo = {});

    int code() const { return m_code; }
    const UserInfo& userInfo() const { return m_userInfo; }
    QString localizedDescription() const override;
    // "URLError." and the code: "URLError.-1009".
    QString typeAndCase() const override;

    // The platform's sentence for a code ("The request timed out.").
    static QString standardDescription(int code);

private:
    int m_code;
    UserInfo m_userInfo;
};

} // namespace pm
