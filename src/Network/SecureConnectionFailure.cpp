#include "Network/SecureConnectionFailure.h"

#include "Network/ExplanationFormat.h"

#include <QCoreApplication>

namespace pm::SecureConnectionFailure {

namespace {

bool isDateProblem(int code, std::optional<int> tlsCode)
{
    return code == URLError::serverCertificateHasBadDate || code == URLError::serverCertificateNotYetValid
        || tlsCode == kCertificateExpired || tlsCode == kCertificateNotYetValid;
}

// The certificate that issued the server's: the second of the chain.
std::optional<QString> issuer(const URLError& error)
{
    const QStringList& chain = error.userInfo().peerCertificateSubjects;
    if (chain.size() < 2 || chain.at(1).isEmpty())
        return std::nullopt;
    return chain.at(1);
}

} // namespace

bool explains(int code)
{
    return code == URLError::secureConnectionFailed || code == URLError::serverCertificateHasBadDate
        || code == URLError::serverCertificateUntrusted || code == URLError::serverCertificateHasUnknownRoot
        || code == URLError::serverCertificateNotYetValid;
}

URLError explained(const URLError& error, const QString& host)
{
    if (!explains(error.code()))
        return error;
    URLError::UserInfo info = error.userInfo();
    info.localizedDescription = description(error.code(), info.streamErrorCode, host, issuer(error));
    info.recoverySuggestion.reset();
    return URLError(error.code(), info);
}

QString description(int code, std::optional<int> tlsCode, const QString& host, const std::optional<QString>& issuer)
{
    QString codes = QString::number(code);
    if (tlsCode)
        codes += QStringLiteral(", TLS ") + QString::number(*tlsCode);
    if (isDateProblem(code, tlsCode)) {
        //: A certificate refused for the date. %@ = the server's host, then the error codes (“-1202, TLS -9814”)
        return ExplanationFormat::filled(QCoreApplication::translate("SecureConnectionFailure", "The secure connection to %@ failed (%@): its certificate isn't valid at this computer's date and time. Check them in the system's date and time settings."), {host, codes});
    }
    if (issuer) {
        //: An untrusted certificate. %@ = the server's host, the error codes (“-1202, TLS -9807”), the certificate's issuer, the host again
        return ExplanationFormat::filled(QCoreApplication::translate("SecureConnectionFailure", "The secure connection to %@ failed (%@): its certificate was issued by “%@”, which this computer doesn't trust. A VPN, proxy, antivirus or firewall on this computer or its network may be intercepting it: try another network, or ask whoever manages this computer or network to allow %@."), {host, codes, *issuer, host});
    }
    //: A failed secure connection. %@ = the server's host, the error codes (“-1200”), the host again
    return ExplanationFormat::filled(QCoreApplication::translate("SecureConnectionFailure", "The secure connection to %@ failed (%@). A VPN, proxy, antivirus or firewall on this computer or its network may be blocking it: try another network, or ask whoever manages this computer or network to allow %@."), {host, codes, host});
}

} // namespace pm::SecureConnectionFailure
