/*
 * Runs a RecordingSearch against a library whose listing is scripted while its recordings and
 * transcripts are files written to a test folder. A test builds items with recording(), hands them
 * to the library with list(), and then asks find() for the URLs that match a text. Searches finish
 * some time after the text or the items change, so the tests read searchCount() before a change
 * and wait for it to grow before they look at matches(). Items carry the transcript's modification
 * date separately from the file, so a test can change either one alone.
 */
#include "Library/RecordingSearch.h"

#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"
#include "Foundation/TextFolding.h"
#include "Core/ParleyminderAddresses.h"
#include "Transcription/Transcript.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using test::item;
using test::LibraryFolder;
using test::waitUntil;

constexpr int kDebounce = 20;

class RecordingSearchTest : public testing::Test {
protected:
    RecordingSearchTest()
        : m_listing(std::make_shared<test::ScriptedListing>()),
          m_library(m_folder.path(), 0.05, test::scriptedSeams(m_listing, m_center))
    {
    }

    // A recording with a transcript holding the lines, dated by its day in September 2026.
    RecordingLibrary::Item recording(int day, const QString& title, const std::optional<QString>& transcript)
    {
        const QDateTime date = test::local(2026, 9, day, 10, 0);
        // The .m4a and the .txt share this base, which is how a transcript belongs to its
        // recording. Day 5 titled "Lab" gives "2026-09-05 10.00 Lab", so the date can be searched
        // for as well as the title.
        const QString base = QStringLiteral("2026-09-%1 10.00 %2").arg(day, 2, 10, QLatin1Char('0')).arg(title);
        const QString url = m_folder.make(base + QStringLiteral(".m4a"));
        // Stays empty when there is no transcript, and no .txt is written then, so only the title
        // and file name can match.
        std::optional<QDateTime> modified;
        if (transcript) {
            m_folder.make(base + QStringLiteral(".txt"), transcript->toUtf8());
            modified = date;
        }
        return item(url, title, date, modified);
    }

    void list(QList<RecordingLibrary::Item> items)
    {
        m_listing->setItems(std::move(items));
        ASSERT_TRUE(test::refreshAndWait(m_library));
    }

    // Sets the text and waits for the search it leads to.
    QSet<QString> find(RecordingSearch& search, const QString& text)
    {
        // Read before the text is set: read afterwards, a search that had already finished would
        // be missed and the wait would run out.
        const int before = search.searchCount();
        search.setText(text);
        EXPECT_TRUE(waitUntil([&] { return search.searchCount() > before; }));
        // The placeholder equals no recording's URL, so a search that isn't active fails a
        // comparison with the empty set instead of passing for one that found nothing.
        return search.matches().value_or(QSet<QString>{QStringLiteral("<no search active>")});
    }

    // The order of these members matters: the library is built last, from the folder's path, the
    // center and the listing, and is destroyed first, while they still exist.
    LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<test::ScriptedListing> m_listing;
    RecordingLibrary m_library;
};

TEST_F(RecordingSearchTest, PreparingFoldsCaseAccentsAndWidthAndKeepsPlainTextAsItIs)
{
    EXPECT_EQ(RecordingSearch::prepare(u"EVERYONE"), QByteArray("everyone"));
    EXPECT_EQ(RecordingSearch::prepare(u"Café\nCAFE\u0301"), QByteArray("cafe\ncafe"));
    EXPECT_EQ(RecordingSearch::prepare(u"\uFF25\uFF36\uFF25\uFF32\uFF39"), QByteArray("every"));
    // Holds the characters 1 to 127. The é added in the comparison below makes the text more than
    // plain ASCII; it folds to the single byte "e", which chopped(1) takes off again.
    QString ascii;
    for (char16_t c = 1; c < 0x80; ++c)
        ascii.append(QChar(c));
    // The short way for plain text must agree with the full folding.
    EXPECT_EQ(RecordingSearch::prepare(ascii), RecordingSearch::prepare(ascii + u'é').chopped(1));
    // Lower-casing changes nothing more, so no ASCII capital is left after folding.
    EXPECT_EQ(RecordingSearch::prepare(ascii).toLower(), RecordingSearch::prepare(ascii));

    // Taken word by word, the text still folds as a whole would.
    for (const char16_t* text : {u"Zoë said: CAFÉ au lait, naïve résumé\n\tÅngström \uFF21\uFF22c",
                                 u"e\u0301 \u0301lone STRASSE straße", u"\u1100\u1161 \u1100 \u1161", u"", u"  \n"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        const QString whole = QString::fromUtf16(text);
        // The two jamo show why composing matters: U+1100 U+1161 together become one syllable,
        // while the same two with a space between them stay apart.
        EXPECT_EQ(RecordingSearch::prepare(whole),
                  TextFolding::fold(whole).normalized(QString::NormalizationForm_C).toUtf8());
    }
}

TEST_F(RecordingSearchTest, WordsMatchWithoutRegardToCaseAccentsOrWidth)
{
    const auto weekly = recording(22, QStringLiteral("Weekly sync"), QStringLiteral("Thanks everyone, see you at the café.\n"));
    const auto other = recording(21, QStringLiteral("Budget"), QStringLiteral("Nothing to add.\n"));
    const auto google = recording(20, QStringLiteral("Call with Google"), std::nullopt);
    // Words longer than the blocks the bytes are read in, with letters beyond ASCII inside.
    const auto lab =
        recording(19, QStringLiteral("Lab"),
                  QStringLiteral("Measured:\tLENGTHWISE\u00c5NGSTR\u00d6MVALUESOFTHESAMPLES, \uFF2B\u212Aelvin.\n"));
    // A file name beyond ASCII: its transcript is found by the name's own bytes.
    const auto meeting = recording(18, QStringLiteral("R\u00e9union de l\u2019\u00e9quipe \u4f1a\u8b70"),
                                   QStringLiteral("Ordre du jour.\n"));
    list({weekly, other, google, lab, meeting});
    RecordingSearch search(m_library, kDebounce);

    // The text is split at white space and every word must be found somewhere. So "measured:
    // lengthwise" matches across the tab as two words, while "measured:lengthwise" is one word
    // that the tab interrupts. "kkelvin" matches because the full-width K and the Kelvin sign both
    // fold to "k".
    const struct {
        const char16_t* text;
        QSet<QString> expected;
    } cases[] = {
        {u"EVERYONE", {weekly.url}},
        {u"cafe", {weekly.url}},
        {u"CAFÉ", {weekly.url}},
        {u"\uFF45\uFF56\uFF45\uFF52\uFF59\uFF4F\uFF4E\uFF45", {weekly.url}},
        {u"google", {google.url}},
        {u"GOOGLE", {google.url}},
        {u"weekly  everyone", {weekly.url}},   // one word in the title, one in the transcript
        {u"weekly\tnowhere", {}},
        {u"2026-09-21", {other.url}},         // the date at the start of the file name
        {u"nothing", {other.url}},
        {u"\u00e5ngstr\u00f6m", {lab.url}},
        {u"wiseangstromvaluesofthe", {lab.url}},
        {u"kkelvin", {lab.url}},
        {u"measured: lengthwise", {lab.url}},
        {u"measured:lengthwise", {}},
        {u"reunion ordre", {meeting.url}},
        {u"\u4f1a\u8b70 jour", {meeting.url}},
    };
    // One search object goes through all the cases, so each one also starts from whatever the case
    // before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(find(search, QString::fromUtf16(c.text)), c.expected);
    }
}

// A look that narrows the last one goes through its matches only: typing on, typing back and
// changing words must still find exactly what a search that starts afresh finds.
TEST_F(RecordingSearchTest, TypingOnAndBackFindsWhatAFreshSearchFinds)
{
    list({recording(22, QStringLiteral("Alpha"), QStringLiteral("beta soup\n")),
          recording(21, QStringLiteral("Soup"), QStringLiteral("alphabet gamma\n")),
          recording(20, QStringLiteral("Gamma"), QStringLiteral("beta\n")),
          recording(19, QStringLiteral("Delta"), std::nullopt)});
    RecordingSearch typed(m_library, kDebounce);
    // "alpha" finds the first two recordings, "alpha gamma" only the second, and the added "x"
    // none. Deleting the "x" must bring the second back, though the last look had no matches left
    // to go through.
    for (const char* text : {"a", "al", "alp", "alpha", "alpha g", "alpha gam", "alpha gamma", "alpha gamma x",
                             "alpha gamma", "alpha", "alp", "bet", "beta", "beta soup", "soup", "soup beta",
                             "beta", "d", "delta", "elt", "ta"}) {
        SCOPED_TRACE(text);
        // A new object has no earlier look to narrow, so its answer is the one to compare with.
        RecordingSearch fresh(m_library, kDebounce);
        EXPECT_EQ(find(typed, QString::fromUtf8(text)), find(fresh, QString::fromUtf8(text)));
    }
}

TEST_F(RecordingSearchTest, TheProductsAddressInHeaderAndFooterMatchesNothing)
{
    Transcript transcript;
    const QString site = ParleyminderAddresses::siteURL();
    transcript.header = {QStringLiteral("Transcribed by whisperlarge (OpenAI) with ") + site,
                         QStringLiteral("Recorded 2026-09-22 10:00")};
    transcript.segments = {{0.0, QStringLiteral("Speaker 1"), QStringLiteral("Hello there.")}};
    transcript.footer = Transcript::signature();
    // Rendered by Transcript itself, so the address stands where header and footer really put it.
    const auto weekly = recording(22, QStringLiteral("Weekly"), transcript.render());
    list({weekly});
    RecordingSearch search(m_library, kDebounce);

    // The part of the address before its first dot, which must not match on its own either.
    const QString name = site.section(QLatin1Char('.'), 0, 0);
    for (const QString& word : {site, name, QStringLiteral("https://") + site, site.toUpper()}) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(find(search, word), QSet<QString>{});
    }
    // Only the address is left out: other words of the same header line are still found.
    EXPECT_EQ(find(search, QStringLiteral("WhisperLarge")), QSet<QString>{weekly.url});
    EXPECT_EQ(find(search, QStringLiteral("hello")), QSet<QString>{weekly.url});
}

TEST_F(RecordingSearchTest, TitlesComeFirstAndAnUnreadableTranscriptLeavesTheTitle)
{
    // Not UTF-8: the transcript can't be read, so only the title can match.
    auto broken = recording(22, QStringLiteral("Planning"), std::nullopt);
    // The name must be the base that recording() made for day 22 and this title, since only the
    // audio file was written there.
    m_folder.make(QStringLiteral("2026-09-22 10.00 Planning.txt"), QByteArray("roadmap \xff\xfe"));
    // Lists the recording as having a transcript, so that the search has a reason to read the
    // bytes.
    broken.transcriptModified = broken.date;
    list({broken});
    RecordingSearch search(m_library, kDebounce);

    EXPECT_EQ(find(search, QStringLiteral("planning")), QSet<QString>{broken.url});
    // The word itself is plain ASCII and comes before the bad bytes, yet one decoding error rules
    // out the whole transcript.
    EXPECT_EQ(find(search, QStringLiteral("roadmap")), QSet<QString>{});
    EXPECT_EQ(find(search, QStringLiteral("planning roadmap")), QSet<QString>{});
}

TEST_F(RecordingSearchTest, ATranscriptIsPreparedOncePerListedModificationDate)
{
    auto weekly = recording(22, QStringLiteral("Weekly"), QStringLiteral("first words\n"));
    list({weekly});
    RecordingSearch search(m_library, kDebounce);
    EXPECT_EQ(find(search, QStringLiteral("first")), QSet<QString>{weekly.url});

    // The file changes but the listed date doesn't, so the text prepared for "first" still counts
    // as current.
    m_folder.make(QStringLiteral("2026-09-22 10.00 Weekly.txt"), "second words\n");
    EXPECT_EQ(find(search, QStringLiteral("second")), QSet<QString>{}) << "the cached text is used";

    weekly.transcriptModified = weekly.date.addSecs(60);
    const int before = search.searchCount();
    list({weekly});   // the new list of items searches again by itself, reading the new text
    ASSERT_TRUE(waitUntil([&] { return search.searchCount() > before; }));
    // The search text is still "second" from before; the new date alone turned the empty result
    // into a match.
    EXPECT_EQ(search.matches(), QSet<QString>{weekly.url});
    EXPECT_EQ(find(search, QStringLiteral("first")), QSet<QString>{});
}

// Rewritten transcripts leave their earlier texts behind until the held ones move together:
// through every move, each recording is found by the words of its latest transcript only.
TEST_F(RecordingSearchTest, TranscriptsRewrittenOftenAreFoundByTheirLatestWords)
{
    // Each text is 20000 lines of about 41 bytes, some 0.8 MB, so the replaced versions add up to
    // several megabytes. The accented word keeps every line from being plain ASCII.
    const auto words = [](const QString& word) {
        QString text;
        for (int line = 0; line < 20000; ++line)
            text += QStringLiteral("[00:00:%1] Speaker 1: %2 R\u00e9sum\u00e9.\n").arg(line % 60).arg(word);
        return text;
    };
    auto steady = recording(21, QStringLiteral("Steady"), words(QStringLiteral("unchanged")));
    auto weekly = recording(22, QStringLiteral("Weekly"), words(QStringLiteral("version0")));
    list({weekly, steady});
    RecordingSearch search(m_library, kDebounce);
    // Stopping below 10 keeps the words distinct: matching finds parts of words, so "version1"
    // would also be found in "version10".
    for (int version = 1; version <= 8; ++version) {
        SCOPED_TRACE(version);
        m_folder.make(QStringLiteral("2026-09-22 10.00 Weekly.txt"), words(QStringLiteral("version%1").arg(version)).toUtf8());
        // Each version gets a date of its own, a minute after the one before; a repeated date
        // would leave the earlier text in use.
        weekly.transcriptModified = weekly.date.addSecs(60 * version);
        const int before = search.searchCount();
        list({weekly, steady});
        ASSERT_TRUE(waitUntil([&] { return search.searchCount() > before; }));
        EXPECT_EQ(find(search, QStringLiteral("VERSION%1").arg(version)), QSet<QString>{weekly.url});
        EXPECT_EQ(find(search, QStringLiteral("version%1").arg(version - 1)), QSet<QString>{});
        // "resume" is in both transcripts and "unchanged" in one, so this checks that the text
        // that was never rewritten stays intact and with its own recording.
        EXPECT_EQ(find(search, QStringLiteral("unchanged resume")), QSet<QString>{steady.url});
    }
}

TEST_F(RecordingSearchTest, ABlankTextEndsTheSearchAndFilterKeepsTheLibrarysOrder)
{
    const auto a = recording(23, QStringLiteral("Alpha team"), std::nullopt);
    const auto b = recording(22, QStringLiteral("Beta"), std::nullopt);
    const auto c = recording(21, QStringLiteral("Alpha review"), std::nullopt);
    list({a, b, c});
    RecordingSearch search(m_library, kDebounce);
    // A new search counts one run even without a text, and that run leaves matches() empty of a
    // value rather than holding an empty set.
    ASSERT_TRUE(waitUntil([&] { return search.searchCount() == 1; }));
    EXPECT_FALSE(search.matches().has_value());
    EXPECT_EQ(search.filter(m_library.items()), m_library.items());

    find(search, QStringLiteral("alpha"));
    // matches() is a set without order, so the order checked here can only come from the list
    // passed in.
    const QList<RecordingLibrary::Item> filtered = search.filter(m_library.items());
    ASSERT_EQ(filtered.size(), 2);
    EXPECT_EQ(filtered[0].url, a.url);
    EXPECT_EQ(filtered[1].url, c.url);

    const int before = search.searchCount();
    // U+2003 is an em space, so blank means any Unicode white space. No words are left, but the
    // run still counts once.
    search.setText(QStringLiteral(" \t\u2003"));
    ASSERT_TRUE(waitUntil([&] { return search.searchCount() == before + 1; }));
    EXPECT_FALSE(search.matches().has_value());
    EXPECT_EQ(search.filter(m_library.items()).size(), 3);
}

TEST_F(RecordingSearchTest, TypingAgainWithinTheDelayRunsOneSearchForTheLatestText)
{
    const auto a = recording(23, QStringLiteral("Alpha"), std::nullopt);
    const auto b = recording(22, QStringLiteral("Beta"), std::nullopt);
    list({a, b});
    RecordingSearch search(m_library, RecordingSearch::kDebounceMilliseconds);
    // Lets the first run finish, so that the count of 2 below means that run and exactly one more.
    ASSERT_TRUE(waitUntil([&] { return search.searchCount() == 1; }));

    search.setText(QStringLiteral("alpha"));
    search.setText(QStringLiteral("beta"));
    ASSERT_TRUE(waitUntil([&] { return search.searchCount() > 1; }));
    // Waits two more delays, so that a late search for "alpha" would have time to show up in the
    // count.
    test::turnEventLoop(2 * RecordingSearch::kDebounceMilliseconds);
    EXPECT_EQ(search.searchCount(), 2);
    EXPECT_EQ(search.matches(), QSet<QString>{b.url});
}

} // namespace
} // namespace pm
