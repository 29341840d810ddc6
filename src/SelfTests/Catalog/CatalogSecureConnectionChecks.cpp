// Section "A secure connection that fails": the sentences that replace the system's text when a
// TLS connection fails, built over URL errors made in memory; nothing is sent.

#include "SelfTests/Catalog/CatalogSecureConnectionChecks.h"

#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/URLError.h"
#include "Network/SecureConnectionFailure.h"

namespace pm {

namespace {

// The expected wording is spelled out here by hand instead of being taken from
// SecureConnectionFailure, so a changed word there fails the checks that compare whole sentences.
// A new wording has to be entered in both places.
QString generalSentence(const QString& host, const QString& codes)
{
    // The host fills both places marked %1. Passing both values in one arg call substitutes them
    // in a single pass, so a percent sign inside a value isn't taken for a marker.
    return QStringLiteral("The secure connection to %1 failed (%2). A VPN, proxy, antivirus or firewall on this computer or "
                          "its network may be blocking it: try another network, or ask whoever manages this computer or "
                          "network to allow %1.")
        .arg(host, codes);
}

// The text for a certificate outside its dates: it points to the clock and leaves out the network
// advice, since another network wouldn't change the date.
QString dateSentence(const QString& host, const QString& codes)
{
    return QStringLiteral("The secure connection to %1 failed (%2): its certificate isn't valid at this computer's date "
                          "and time. Check them in the system's date and time settings.")
        .arg(host, codes);
}

// Takes a third value, the issuer's name, which goes between curly quotation marks and has to
// match to the character.
QString issuerSentence(const QString& host, const QString& codes, const QString& issuer)
{
    return QStringLiteral("The secure connection to %1 failed (%2): its certificate was issued by \u201C%3\u201D, which this "
                          "computer doesn't trust. A VPN, proxy, antivirus or firewall on this computer or its network may "
                          "be intercepting it: try another network, or ask whoever manages this computer or network to "
                          "allow %1.")
        .arg(host, codes, issuer);
}

} // namespace

void CatalogSecureConnectionChecks::checkSecureConnection()
{
    // The bare host, without scheme or path, is what the sentences name; the failing URL below is
    // built from the same value.
    const QString gateway = ParleyminderAddresses::address().host();
    const QString openRouter = QLatin1String(AppInfo::kOpenRouterHost);

    URLError::UserInfo cutInfo;
    cutInfo.localizedDescription = QStringLiteral("A TLS error caused the secure connection to fail.");
    cutInfo.failingURL = QStringLiteral("https://") + gateway + QStringLiteral("/v1/account");
    // The stream's code travels beside the URL error's own. With secureConnectionFailed at -1200,
    // the two come out as "-1200, TLS -9806", in that order.
    cutInfo.streamErrorCode = -9806;
    const URLError cut(URLError::secureConnectionFailed, cutInfo);
    const URLError cutExplained = SecureConnectionFailure::explained(cut, gateway);
    check(cutExplained.localizedDescription() == generalSentence(gateway, QStringLiteral("-1200, TLS -9806")),
          QStringLiteral("a handshake cut names the host, both codes and what to do"),
          [&] { return cutExplained.localizedDescription(); });
    // Explaining may replace the text but not the identity: code and failing URL have to come
    // through unchanged for whatever decides by them.
    check(cutExplained.code() == URLError::secureConnectionFailed && cutExplained.userInfo().failingURL == cutInfo.failingURL,
          QStringLiteral("and stays the same URLError, retried as before"));

    // No localizedDescription is set here, so the sentence has to be built from the codes and the
    // host alone.
    URLError::UserInfo expiredInfo;
    expiredInfo.streamErrorCode = SecureConnectionFailure::kCertificateExpired;
    expiredInfo.recoverySuggestion = QStringLiteral("Would you like to connect to the server anyway?");
    // The URL error says untrusted (-1202), yet the date sentence is expected: the stream's code
    // -9814 is the more precise of the two and decides. The untrusted case below has the same
    // -1202 with -9807 and gets another sentence.
    const URLError expired = SecureConnectionFailure::explained(URLError(URLError::serverCertificateUntrusted, expiredInfo),
                                                                openRouter);
    check(expired.localizedDescription() == dateSentence(openRouter, QStringLiteral("-1202, TLS -9814")),
          QStringLiteral("an expired certificate is the computer's clock"), [&] { return expired.localizedDescription(); });
    // The suggestion was filled in above, so an empty one here shows that explaining removed it.
    check(!expired.userInfo().recoverySuggestion, QStringLiteral("and Linux's offer to connect anyway is gone"));

    // Calls the text builder directly, with neither a stream code nor an issuer. The brackets then
    // hold "-1204" alone, with no "TLS" part, and the URL code by itself is enough to choose the
    // date sentence.
    check(SecureConnectionFailure::description(URLError::serverCertificateNotYetValid, std::nullopt, QStringLiteral("h"),
                                               std::nullopt)
              .contains(QStringLiteral("(-1204): its certificate isn't valid at this computer's date")),
          QStringLiteral("so is one not yet valid, and without Secure Transport's code, URLSession's alone"));
    const QString untrusted = SecureConnectionFailure::description(
        URLError::serverCertificateUntrusted, SecureConnectionFailure::kCertificateChainInvalid, gateway,
        QStringLiteral("Zscaler Root CA"));
    check(untrusted == issuerSentence(gateway, QStringLiteral("-1202, TLS -9807"), QStringLiteral("Zscaler Root CA")),
          QStringLiteral("an untrusted certificate names who issued it"), [&] { return untrusted; });

    // Not a TLS failure, so the description has to equal the one the error had before, even though
    // a host is passed.
    const URLError offline(URLError::notConnectedToInternet);
    check(SecureConnectionFailure::explained(offline, QStringLiteral("h")).localizedDescription() == offline.localizedDescription(),
          QStringLiteral("other network errors are left as they are"));
}

} // namespace pm
