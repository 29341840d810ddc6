// "Search": the main window's search over a real library of the synthetic folder, by file
// name and transcript, without regard to case or accents, with the product's address left out.

#include "SelfTests/MainWindow/MainWindowSearchChecks.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingSearch.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm {

namespace {

// Upper bound given to waitUntil for one search. Running over it counts as a failure, but
// results() still goes on to read whatever matches are there.
constexpr double kSearchLimit = 5;

// Describes a match set for a failure message. "nil" means that no search is active and "[]" that
// one ran and found nothing, two outcomes the checks keep apart.
QString matchesText(const std::optional<QSet<QString>>& matches)
{
    if (!matches)
        return QStringLiteral("nil");
    QStringList paths(matches->begin(), matches->end());
    // A QSet has no fixed iteration order, so sorting gives equal sets equal text.
    paths.sort();
    return QLatin1Char('[') + paths.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// The steps depend on their order: "slack hi" and the empty "budget" result need the Slack
// transcript as it was set up, and both later steps overwrite that file.
void MainWindowSearchChecks::checkSearch(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nSearch"));
    RecordingLibrary library(folder, 0.5);
    refresh(library);
    RecordingSearch search(library);

    // The base names the search finds, in the list's order; absent when no search is active.
    const auto results = [&](const QString& text) -> std::optional<QStringList> {
        // Taken before setText, so a search that finishes at once is still noticed. The count has
        // to rise for blank text too, and for "budget" when it is set a second time in a row;
        // otherwise the wait fails.
        const int before = search.searchCount();
        search.setText(text);
        if (!waitUntil(kSearchLimit, [&] { return search.searchCount() > before; }))
            fail(QStringLiteral("searching \"") + text + QStringLiteral("\" in time"));
        if (!search.matches())
            return std::nullopt;
        QStringList names;
        // Walking the library's items rather than the unordered set gives the names in list order,
        // which the list comparisons below depend on.
        for (const RecordingLibrary::Item& item : library.items()) {
            if (search.matches()->contains(item.url))
                names.append(item.baseName());
        }
        return names;
    };
    const QString slack = QStringLiteral("2026-09-23 17.45 Slack");

    // An absent result never equals a list, not even an empty one, so each comparison with a list
    // also proves that a search was active.
    check(results(QStringLiteral("google")) == QStringList{meet() + QStringLiteral(" 2"), meet()},
           QStringLiteral("by title, ignoring case: both Google Meet recordings"));
    check(results(QStringLiteral("JO\u00CDNING")) == QStringList{meet()},
           QStringLiteral("by transcript, ignoring case and accents"), [&] { return matchesText(search.matches()); });
    // "slack" is only in the Slack recording's title, "hi" only in transcripts: found across
    // the two, and nothing once a word is found nowhere.
    check(results(QStringLiteral("meet  thanks")) == QStringList{meet()}
               && results(QStringLiteral("slack hi")) == QStringList{slack}
               && results(QStringLiteral("slack hi nobody-said-this")) == QStringList{},
           QStringLiteral("every word, from the title or the transcript"));
    check(results(QStringLiteral("2026-09-23")) == QStringList{slack}, QStringLiteral("by the date in the file name"));
    check(results(QStringLiteral("meeting nobody-said-this")) == QStringList{},
           QStringLiteral("a word found nowhere: nothing"));
    // Tests for the absent value: an empty list here would mean an active search without hits, and
    // would fail.
    check(!results(QStringLiteral(" ")), QStringLiteral("blank: no search, every recording is listed"));
    // The baseline for the next step: it shows that a later hit on "budget" comes from the
    // rewritten transcript.
    check(results(QStringLiteral("budget")) == QStringList{}, QStringLiteral("before the transcript changes"));

    wait(0.05);
    writeText(slack + QStringLiteral(".txt"), QStringLiteral("[00:00:00] Speaker 1: The budget is approved."), folder);
    refresh(library);
    check(results(QStringLiteral("budget")) == QStringList{slack},
           QStringLiteral("a transcript saved again is searched again"));

    wait(0.05);
    // Taken from the product's own constant so the sample follows it. The two empty results below
    // only mean something while this address contains "parleyminder" and "https".
    const QString site = ParleyminderAddresses::siteURL();
    writeText(slack + QStringLiteral(".txt"),
              slack + QStringLiteral("\nTranscribed with ") + site
                  + QStringLiteral(" and Whisper Large V3 via OpenRouter \u00B7 23 Sep 2026 \u00B7 1 min\n"
                                   "\n"
                                   "[00:00:00] Speaker 1: The budget is approved.\n"
                                   "\n"
                                   "Transcribed with ")
                  + site + u'\n',
              folder);
    refresh(library);
    // "whisper" is only in the header and "approved" only in the spoken line, so this hit fails if
    // the whole header is skipped instead of just the address.
    check(results(QStringLiteral("parleyminder")) == QStringList{} && results(QStringLiteral("https")) == QStringList{}
               && results(QStringLiteral("whisper approved")) == QStringList{slack},
           QStringLiteral("the app's address, in every transcript's header and last line, finds none; the rest of the "
                          "header and what was said do"));
}

} // namespace pm
