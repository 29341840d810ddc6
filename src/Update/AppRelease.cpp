/*
 * Turns the feed's JSON into a release, or throws. parse() first reads the raw fields, reporting a
 * decoding error as a feed error, then checks version, address, digest and signature in that
 * order, so the first broken rule decides the message. The signature is checked for encoding and
 * length here, not against the data it signs. runs() then compares a system version, such as the
 * one from systemVersion(), with the release's minimum.
 */
#include "Update/AppRelease.h"

#include "Foundation/DecodingError.h"
#include "Foundation/JSONRecord.h"
#include "Foundation/Trimming.h"
#include "Update/UpdateError.h"

#include <QCoreApplication>
#include <gnu/libc-version.h>

namespace pm {

namespace {

QString feedText(const char* text)
{
    return QCoreApplication::translate("AppRelease", text);
}

bool isHexDigits(const QString& text)
{
    // Accepts lower case only and lets an empty text through: the caller lowers the digest first
    // and checks its length itself.
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// The version names the archive's file: nothing in it may lead out of the work folder.
bool namesAFile(const QString& version)
{
    // ".." is refused anywhere, so "1..2" fails as "../2" does. A NUL would cut the name short in
    // C file calls.
    return !version.contains(u'/') && !version.contains(QChar(0)) && !version.contains(QLatin1String(".."));
}

UpdateError notARelease(const DecodingError& error)
{
    //: %1 = the decoding error's message
    return UpdateError::feed(QCoreApplication::translate("AppRelease", "it isn't a release description (%1)")
                                 .arg(error.localizedDescription()));
}

// An absolute address must say "https" itself (QUrl lower-cases schemes); a relative one
// takes the feed's.
bool isHTTPS(const QUrl& resolved, const QUrl& given, const QString& text)
{
    return resolved.isValid() && resolved.scheme() == QLatin1String("https") && !resolved.host().isEmpty()
        && (given.isRelative() || text.startsWith(QLatin1String("https:")));
}

} // namespace

AppRelease AppRelease::parse(const QByteArray& data, const QUrl& feedURL)
{
    QString version, urlText, digest;
    std::optional<QString> build, signature;
    AppRelease release;
    try {
        const JSONRecord record = JSONRecord::parse(data);
        version = record.requiredString(QStringLiteral("version"));
        build = record.string(QStringLiteral("build"));
        urlText = record.requiredString(QStringLiteral("url"));
        digest = record.requiredString(QStringLiteral("sha256"));
        signature = record.string(QStringLiteral("signature"));
        release.size = record.integer(QStringLiteral("size"));
        release.minimumSystemVersion = record.string(QStringLiteral("minimumSystemVersion"));
        release.notes = record.string(QStringLiteral("notes"));
    } catch (const DecodingError& error) {
        throw notARelease(error);
    }

    if (Trimming::trimmedOfSpacesAndTabs(version).isEmpty())
        throw UpdateError::feed(feedText(QT_TRANSLATE_NOOP("AppRelease", "it has no version")));
    if (!namesAFile(version)) {
        //: %1 = the version as the feed gives it
        throw UpdateError::feed(
            QCoreApplication::translate("AppRelease", "the version “%1” can't name a file").arg(version));
    }
    release.version = {version, build.value_or(QString())};

    const QUrl given(urlText);
    // An invalid address becomes an empty URL, which isHTTPS() refuses, so both cases share one
    // error that quotes the feed's text.
    release.url = given.isValid() ? feedURL.resolved(given) : QUrl();
    if (!isHTTPS(release.url, given, urlText)) {
        //: %1 = the address as the feed gives it
        throw UpdateError::feed(
            QCoreApplication::translate("AppRelease", "the archive's address isn't HTTPS: %1").arg(urlText));
    }

    // Lowered before the check, so upper-case digests are accepted and stored in one form.
    release.sha256 = digest.toLower();
    if (release.sha256.size() != 64 || !isHexDigits(release.sha256))
        throw UpdateError::feed(
            feedText(QT_TRANSLATE_NOOP("AppRelease", "the archive's SHA-256 isn't 64 hexadecimal digits")));

    // Strict decoding fails on a stray character instead of skipping it. A missing, malformed or
    // wrongly sized signature ends in the same error.
    const auto bytes = QByteArray::fromBase64Encoding(signature.value_or(QString()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || !bytes || bytes.decoded.size() != kSignatureSize)
        throw UpdateError::feed(feedText(QT_TRANSLATE_NOOP("AppRelease", "it has no signature")));
    release.signature = bytes.decoded;

    // Blank notes become none, so callers need not test for empty text.
    if (release.notes) {
        release.notes = Trimming::trimmed(*release.notes, Trimming::isWhiteSpace);
        if (release.notes->isEmpty())
            release.notes.reset();
    }
    return release;
}

QString AppRelease::systemVersion()
{
    // The version of the library the process is running with, not the one it was built against.
    return QString::fromLatin1(gnu_get_libc_version());
}

bool AppRelease::runs(const QString& system) const
{
    // No minimum admits every system, and a version equal to the minimum passes.
    return !minimumSystemVersion || AppVersion::compare(system, *minimumSystemVersion) >= 0;
}

} // namespace pm
