/*
 * Pairs an error code with its extra facts and turns the code into a sentence for the user. A
 * description supplied with the error wins; otherwise a table lookup supplies the sentence for the
 * code, and a code without a row gets a general one. The table keeps the source texts and
 * translation happens at each lookup, so the result follows the translators installed at that
 * time.
 */
#include "Foundation/URLError.h"

#include <QCoreApplication>

namespace pm {

namespace {

// One row of the table: a code and its untranslated sentence, a pointer to a string literal that
// lives as long as the program.
struct Sentence {
    int code;
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged; its
    // context must stay the same as the one passed to translate() below, or the translation isn't
    // found.
    const char* text;
};

// The platform's own sentences for its URL error codes.
constexpr Sentence kSentences[] = {
    {URLError::cancelled, QT_TRANSLATE_NOOP("URLError", "cancelled")},
    {URLError::badURL, QT_TRANSLATE_NOOP("URLError", "bad URL")},
    {URLError::timedOut, QT_TRANSLATE_NOOP("URLError", "The request timed out.")},
    {URLError::unsupportedURL, QT_TRANSLATE_NOOP("URLError", "unsupported URL")},
    {URLError::cannotFindHost, QT_TRANSLATE_NOOP("URLError", "A server with the specified hostname could not be found.")},
    {URLError::cannotConnectToHost, QT_TRANSLATE_NOOP("URLError", "Could not connect to the server.")},
    {URLError::networkConnectionLost, QT_TRANSLATE_NOOP("URLError", "The network connection was lost.")},
    {URLError::dnsLookupFailed, QT_TRANSLATE_NOOP("URLError", "A server with the specified hostname could not be found.")},
    {URLError::httpTooManyRedirects, QT_TRANSLATE_NOOP("URLError", "too many HTTP redirects")},
    {URLError::resourceUnavailable, QT_TRANSLATE_NOOP("URLError", "The requested resource is unavailable.")},
    {URLError::notConnectedToInternet, QT_TRANSLATE_NOOP("URLError", "The Internet connection appears to be offline.")},
    {URLError::redirectToNonExistentLocation, QT_TRANSLATE_NOOP("URLError", "redirected to nowhere")},
    {URLError::badServerResponse, QT_TRANSLATE_NOOP("URLError", "The server returned an invalid response.")},
    {URLError::userCancelledAuthentication, QT_TRANSLATE_NOOP("URLError", "The user cancelled authentication.")},
    {URLError::userAuthenticationRequired, QT_TRANSLATE_NOOP("URLError", "Authentication is required to access this resource.")},
    {URLError::zeroByteResource, QT_TRANSLATE_NOOP("URLError", "zero byte resource")},
    {URLError::cannotDecodeRawData, QT_TRANSLATE_NOOP("URLError", "cannot decode raw data")},
    {URLError::cannotDecodeContentData, QT_TRANSLATE_NOOP("URLError", "cannot decode content data")},
    {URLError::cannotParseResponse, QT_TRANSLATE_NOOP("URLError", "cannot parse response")},
    {URLError::internationalRoamingOff, QT_TRANSLATE_NOOP("URLError", "International roaming is currently off.")},
    {URLError::callIsActive, QT_TRANSLATE_NOOP("URLError", "A data connection cannot be established since a call is currently active.")},
    {URLError::dataNotAllowed, QT_TRANSLATE_NOOP("URLError", "A data connection is not currently allowed.")},
    {URLError::requestBodyStreamExhausted, QT_TRANSLATE_NOOP("URLError", "request body stream exhausted")},
    {URLError::fileDoesNotExist, QT_TRANSLATE_NOOP("URLError", "The file doesn’t exist.")},
    {URLError::fileIsDirectory, QT_TRANSLATE_NOOP("URLError", "The file is a directory.")},
    {URLError::noPermissionsToReadFile, QT_TRANSLATE_NOOP("URLError", "You don’t have permission to read the file.")},
    {URLError::dataLengthExceedsMaximum, QT_TRANSLATE_NOOP("URLError", "resource exceeds maximum size")},
    {URLError::secureConnectionFailed, QT_TRANSLATE_NOOP("URLError", "An SSL error has occurred and a secure connection to the server cannot be made.")},
    {URLError::serverCertificateHasBadDate, QT_TRANSLATE_NOOP("URLError", "The certificate for this server has expired.")},
    {URLError::serverCertificateUntrusted, QT_TRANSLATE_NOOP("URLError", "The certificate for this server is invalid.")},
    {URLError::serverCertificateHasUnknownRoot, QT_TRANSLATE_NOOP("URLError", "The certificate for this server was signed by an unknown certifying authority.")},
    {URLError::serverCertificateNotYetValid, QT_TRANSLATE_NOOP("URLError", "The certificate for this server is not yet valid.")},
    {URLError::clientCertificateRejected, QT_TRANSLATE_NOOP("URLError", "The server did not accept the certificate.")},
    {URLError::clientCertificateRequired, QT_TRANSLATE_NOOP("URLError", "The server requires a client certificate.")},
    {URLError::cannotLoadFromNetwork, QT_TRANSLATE_NOOP("URLError", "can’t load from network")},
};

} // namespace

URLError::URLError(int code, UserInfo userInfo)
    : m_code(code)
    , m_userInfo(std::move(userInfo))
{
}

QString URLError::localizedDescription() const
{
    // value_or() takes a finished argument, so the table is searched even when the error has its
    // own description. A description that is present but empty is used as it is.
    return m_userInfo.localizedDescription.value_or(standardDescription(m_code));
}

QString URLError::typeAndCase() const
{
    // The number stands in for the case name, so a code that the enum lacks still has a distinct
    // text.
    return QStringLiteral("URLError.") + QString::number(m_code);
}

QString URLError::standardDescription(int code)
{
    // The first row with the code wins. cannotFindHost and dnsLookupFailed have rows of their own
    // with the same sentence, so the sentence alone doesn't tell the code.
    for (const Sentence& sentence : kSentences) {
        if (sentence.code == code)
            return QCoreApplication::translate("URLError", sentence.text);
    }
    // URLError::unknown (-1) has no row and ends here, as does a code from outside the enum, such
    // as 0.
    return QCoreApplication::translate("URLError", "An unknown error occurred.");
}

} // namespace pm
