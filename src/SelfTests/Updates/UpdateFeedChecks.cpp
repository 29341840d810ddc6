/*
 * Feeds AppRelease::parse with small JSON documents and checks what it reads and what it refuses.
 * Two accepted documents cover the full set of fields and the optional ones left out or blank; a
 * table of faulty ones follows. parsedFeed and refusedAsFeed turn exceptions into values, so one
 * bad document fails its own check and the others still run. Nothing is fetched: the feed's
 * address serves only as the base for relative archive addresses.
 */
#include "SelfTests/Updates/UpdateFeedChecks.h"

#include "SelfTests/Synthetic/CheckTexts.h"
#include "Update/AppRelease.h"

#include <optional>

namespace pm {

namespace {

// An empty result stands for any refusal; the checks test it before reading a field, so a refused
// document fails them without ending the section.
std::optional<AppRelease> parsedFeed(const QString& document, const QUrl& feedURL)
{
    try {
        return AppRelease::parse(document.toUtf8(), feedURL);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// True only for an UpdateError of kind feed. A document that is accepted, or refused with another
// error, gives false.
bool refusedAsFeed(const QString& document, const QUrl& feedURL)
{
    try {
        AppRelease::parse(document.toUtf8(), feedURL);
    } catch (const UpdateError& error) {
        return error.kind() == UpdateError::Kind::feed;
    } catch (const std::exception&) {
        return false;
    }
    return false;
}

} // namespace

void UpdateFeedChecks::checkFeed()
{
    SelfTest::SuiteRun::title(QStringLiteral("Feed"));
    const QString signature = feedSignature();
    // The digest goes in as uppercase, so the lowercase check below sees a real conversion. In the
    // raw string the \n of the notes is a JSON escape, which the parser turns into a line break to
    // be trimmed.
    const QString documentA
        = QStringLiteral(R"({"version":"0.3.0","build":"412","url":"Parleyminder-0.3.0.tar.gz","sha256":"%1",)"
                         R"("signature":"%2","size":12345678,"minimumSystemVersion":"2.31",)"
                         R"("notes":"  **Faster** transcription.\n"})")
              .arg(sha256().toUpper(), signature);
    const std::optional<AppRelease> a = parsedFeed(documentA, feedURL());
    const QString resolved = QStringLiteral("https://updates.example.test/parleyminder/Parleyminder-0.3.0.tar.gz");
    // Stays empty when the document was refused, and an empty optional never equals the expected
    // address.
    const std::optional<QString> address = a ? std::optional(a->url.toString()) : std::nullopt;
    check(address == resolved, QStringLiteral("a relative archive address is resolved against the feed's"),
          CheckTexts::optional(address));
    check(a && a->version == AppVersion{QStringLiteral("0.3.0"), QStringLiteral("412")} && a->size == 12345678
              && a->minimumSystemVersion == QLatin1String("2.31"),
          QStringLiteral("version, build, size and Linux are read"));
    check(a && a->sha256 == sha256(), QStringLiteral("the SHA-256 is kept in lowercase"));
    // Only the ends are trimmed: the two leading spaces and the final line break go, the asterisks
    // and the inner space stay.
    check(a && a->notes == QLatin1String("**Faster** transcription."),
          QStringLiteral("the notes lose their surrounding blank space"));

    // On another host than the feed, so resolving it wrongly against the feed's address would
    // show.
    const QString absolute = QStringLiteral("https://downloads.example.test/R.tar.gz");
    const std::optional<AppRelease> b = parsedFeed(
        QStringLiteral(R"({"version":"0.3.0","url":"%1","sha256":"%2","signature":"%3","notes":" "})")
            .arg(absolute, sha256(), signature),
        feedURL());
    check(b && b->url.toString() == absolute, QStringLiteral("an absolute address is kept"));
    // A missing build is an empty string, while a missing size and blank notes are empty
    // optionals.
    check(b && b->version.build.isEmpty() && !b->size && !b->notes,
          QStringLiteral("build, size and notes are optional; blank notes are none"));

    // Apart from the page that isn't JSON, each document has one fault and is otherwise filled
    // with valid values, so the refusal can be put down to what the label says.
    const struct {
        const char* label;
        QString document;
    } refused[] = {
        {"a plain HTTP address",
         QStringLiteral(R"({"version":"0.3.0","url":"http://updates.example.test/R.tar.gz","sha256":"%1","signature":"%2"})")},
        {"a short SHA-256", QStringLiteral(R"({"version":"0.3.0","url":"R.tar.gz","sha256":"abc","signature":"%2"})")},
        {"a SHA-256 that isn't hexadecimal",
         QStringLiteral(R"({"version":"0.3.0","url":"R.tar.gz","sha256":"%3","signature":"%2"})")},
        {"a blank version", QStringLiteral(R"({"version":" ","url":"R.tar.gz","sha256":"%1","signature":"%2"})")},
        {"no address", QStringLiteral(R"({"version":"0.3.0","sha256":"%1","signature":"%2"})")},
        {"a page that isn't JSON", QStringLiteral("<html>Not found</html>")},
        {"no signature", QStringLiteral(R"({"version":"0.3.0","url":"R.tar.gz","sha256":"%1"})")},
    };
    for (const auto& [label, document] : refused) {
        // Places are replaced by name because many documents lack some of them. arg() fills the
        // lowest number first, so in the "short SHA-256" document, which has only %2, the digest
        // would land in the signature. The 64 letters "z" have the right length, so a test of
        // length alone wouldn't refuse them.
        const QString filled = QString(document)
                                   .replace(QLatin1String("%1"), sha256())
                                   .replace(QLatin1String("%2"), signature)
                                   .replace(QLatin1String("%3"), QStringLiteral("z").repeated(64));
        check(refusedAsFeed(filled, feedURL()), QStringLiteral("refused: ") + QLatin1String(label));
    }
}

} // namespace pm
