// A feed document's bytes, and an installed tree's Info.json: a release that reads holds the
// rules it was read by (an https address, 64 lower-case hexadecimal digits, a 64-byte
// signature, a version that names a file, trimmed notes), reads the same twice, and every
// refusal is one sentence of the feed's. Info.json never fails to read or throws.

#include "Foundation/Trimming.h"
#include "FuzzCheck.h"
#include "Update/AppRelease.h"
#include "Core/TreeInfo.h"
#include "Update/UpdateError.h"

#include <cstdint>

namespace {

using pm::fuzz::check;

const QUrl kFeed(QStringLiteral("https://updates.example.com/feed/latest.json"));

void checkRelease(const pm::AppRelease& release, const QByteArray& bytes)
{
    check(release.url.scheme() == QLatin1String("https") && !release.url.host().isEmpty(), "the archive is https");
    check(release.sha256.size() == 64 && release.sha256 == release.sha256.toLower(), "the digest is lower case");
    check(release.signature.size() == pm::AppRelease::kSignatureSize, "the signature is 64 bytes");
    const QString& version = release.version.version;
    check(!version.contains(u'/') && !version.contains(QLatin1String("..")) && !version.contains(QChar(0)),
          "the version names a file");
    check(!pm::Trimming::trimmedOfSpacesAndTabs(version).isEmpty(), "the version isn't blank");
    check(!release.notes
              || (!release.notes->isEmpty()
                  && pm::Trimming::trimmed(*release.notes, pm::Trimming::isWhiteSpace) == *release.notes),
          "notes are trimmed and not empty");
    check(pm::AppRelease::parse(bytes, kFeed) == release, "a feed reads the same twice");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        checkRelease(pm::AppRelease::parse(bytes, kFeed), bytes);
    } catch (const pm::UpdateError& error) {
        check(error.kind() == pm::UpdateError::Kind::feed, "a feed fails as a feed");
        check(error.localizedDescription().startsWith(QLatin1String("The update information couldn't be read: ")),
              "a refusal is the feed's sentence");
    }
    if (const std::optional<pm::TreeInfo> info = pm::TreeInfo::parse(bytes))
        check(pm::TreeInfo::parse(bytes) == info, "an Info.json reads the same twice");
    return 0;
}
