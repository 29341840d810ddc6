#include "Library/RecordingSearch.h"
#include "Library/RecordingSearchTexts.h"
#include "Library/SearchPieces.h"
#include "Library/SearchText.h"

#include "Foundation/FilePaths.h"
#include "Foundation/TextFolding.h"
#include "LibraryTestFiles.h"
#include "SearchMatchNames.h"
#include "Support/SiteBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace pm {
namespace {

using test::kSite;
using test::names;

bool isBreak(char byte)
{
    return SearchText::isWordBreak(char32_t(static_cast<unsigned char>(byte)));
}

std::optional<SearchFile> openedAt(const QString& path)
{
    const QStringView name = FilePaths::name(path);
    return SearchFile::open(QStringView(path).first(path.size() - name.size()),
                            QFile::encodeName(name.toString()).constData());
}

// `count` bytes of filler words, so that what follows starts at exactly that offset.
QByteArray filler(qsizetype count)
{
    QByteArray bytes;
    while (bytes.size() < count)
        bytes += "lorem ";
    bytes.truncate(count);
    if (count > 0)
        bytes[count - 1] = ' ';
    return bytes;
}

// The pieces a file is read in, each as its own copy.
QList<QByteArray> piecesOf(const SearchFile& file, qint64 pieceSize)
{
    QList<QByteArray> pieces;
    for (qsizetype index = 0; index < SearchPieces::count(file.size(), pieceSize); ++index) {
        const std::optional<QByteArrayView> piece = SearchPieces::read(file, index, pieceSize);
        EXPECT_TRUE(piece.has_value()) << "piece " << index;
        pieces.append(piece ? piece->toByteArray() : QByteArray());
    }
    return pieces;
}

// What the search must find, taken from its definition: the transcript decoded whole, the
// product's address taken out, folded, and every term not in the title found in it.
bool foundWhole(const QString& title, const QByteArray& transcript, const QString& query)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder(transcript);
    const bool readable = !decoder.hasError();
    text.remove(QString::fromUtf8(kSite));
    const auto folded = [](const QString& words) {
        return TextFolding::fold(words).normalized(QString::NormalizationForm_C);
    };
    const QString foldedTitle = folded(title);
    const QString foldedText = folded(text);
    const QStringList terms = query.split(QRegularExpression(QStringLiteral("\\s+"),
                                                             QRegularExpression::UseUnicodePropertiesOption),
                                          Qt::SkipEmptyParts);
    return std::all_of(terms.begin(), terms.end(), [&](const QString& term) {
        const QString foldedTerm = folded(term);
        return foldedTitle.contains(foldedTerm) || (readable && foldedText.contains(foldedTerm));
    });
}

TEST(SearchPieces, PiecesCutRightAfterABreakAndMakeUpTheWholeFile)
{
    const QByteArray texts[] = {
        "",
        "one",
        "a b",
        filler(15) + "CAF\xc3\x89 au lait\n" + filler(30) + "Stra\xc3\x9f" "e\r\n\tend",
        "wordlongerthanseveralpiecesoftheminimumsize then short ones",
        "     \n\n\t\t  leading and trailing breaks    ",
        QByteArray(100, 'x'),
        QByteArray(100, ' '),
    };
    for (const QByteArray& text : texts) {
        for (const qint64 pieceSize : {1, 2, 3, 7, 16, 17, 64, 1000}) {
            SCOPED_TRACE(text.left(40).toStdString() + " / " + std::to_string(pieceSize));
            const QList<QByteArray> pieces = piecesOf(SearchFile(text), pieceSize);
            EXPECT_EQ(pieces.join(), text) << "the pieces together are the file";
            qsizetype at = 0;
            for (qsizetype index = 0; index < pieces.size(); ++index) {
                const QByteArray& piece = pieces[index];
                if (index > 0 && !piece.isEmpty()) {
                    EXPECT_TRUE(at > 0 && isBreak(text[at - 1])) << "piece " << index << " starts after a break";
                }
                if (!piece.isEmpty() && at + piece.size() < text.size()) {
                    EXPECT_TRUE(isBreak(piece.back())) << "piece " << index << " ends with a break";
                }
                at += piece.size();
            }
        }
    }
}

// Opening reads the first stretch already; a file that ends within it is read whole then.
// Around that stretch's size, straight and through a link, and with another file read by the
// same thread between opening and reading, each file is read whole.
TEST(SearchFile, EveryFileIsReadWholeWhateverItsSizeAndWhateverWasReadMeanwhile)
{
    test::LibraryFolder folder;
    const QByteArray other = filler(20000);
    const QString otherPath = folder.make(QStringLiteral("other.txt"), other);
    for (const qsizetype size : {0, 1, 16383, 16384, 16385, 70000}) {
        const QByteArray text = filler(size);
        const QString path = folder.make(QStringLiteral("%1.txt").arg(size), text);
        const QString link = folder.file(QStringLiteral("%1-link.txt").arg(size));
        ASSERT_TRUE(QFile::link(path, link));
        for (const bool meanwhile : {false, true}) {
            for (const QString& opened : {path, link}) {
                SCOPED_TRACE(testing::Message() << size << (meanwhile ? " another read between" : "")
                                                << (opened == link ? " through a link" : ""));
                const std::optional<SearchFile> file = openedAt(opened);
                ASSERT_TRUE(file.has_value());
                EXPECT_EQ(file->size(), size);
                if (meanwhile) {
                    const std::optional<SearchFile> between = openedAt(otherPath);
                    ASSERT_TRUE(between.has_value());
                    EXPECT_EQ(between->readAll()->toByteArray(), other);
                }
                const std::optional<QByteArrayView> bytes = file->readAll();
                ASSERT_TRUE(bytes.has_value());
                EXPECT_EQ(bytes->toByteArray(), text);
            }
        }
    }
}

// What can stand where the listing found a transcript: only a regular file, or a link to one,
// is read; nothing else makes the opening wait or fail loudly. A thread keeps the folder it opened
// last, and looks it up again once it let it go: a folder put in the old one's place is read.
TEST(SearchFile, OnlyARegularFileIsReadAndAFolderPutInPlaceIsFoundAfterARelease)
{
    test::LibraryFolder folder;
    const QString regular = folder.make(QStringLiteral("regular.txt"), "words");
    const QString fifo = folder.file(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_TRUE(QFile::link(regular, folder.file(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QFile::link(fifo, folder.file(QStringLiteral("link-to-fifo.txt"))));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("missing.txt")), folder.file(QStringLiteral("dangling.txt"))));
    const struct {
        const char* name;
        std::optional<QByteArray> read;
    } cases[] = {
        {"regular.txt", QByteArray("words")},
        {"link.txt", QByteArray("words")},
        {"fifo.txt", std::nullopt},
        {"link-to-fifo.txt", std::nullopt},
        {"folder.txt", std::nullopt},
        {"dangling.txt", std::nullopt},
        {"missing.txt", std::nullopt},
    };
    EXPECT_FALSE(openedAt(folder.file(QStringLiteral("gone/regular.txt"))).has_value());
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::optional<SearchFile> file = openedAt(folder.file(QString::fromLatin1(entry.name)));
        const std::optional<QByteArrayView> bytes = file ? file->readAll() : std::nullopt;
        EXPECT_EQ(bytes ? std::optional(bytes->toByteArray()) : std::nullopt, entry.read);
    }

    const QString moved = folder.path() + QStringLiteral("-moved");
    ASSERT_TRUE(QDir().rename(folder.path(), moved));
    ASSERT_TRUE(QDir().mkdir(folder.path()));
    folder.make(QStringLiteral("regular.txt"), "other words");
    SearchFile::release();
    const std::optional<SearchFile> again = openedAt(regular);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->readAll()->toByteArray(), "other words");
    EXPECT_TRUE(QDir(moved).removeRecursively());
}

TEST(SearchPieces, AFileOnDiskIsCutAsTheSameBytesInMemory)
{
    test::LibraryFolder folder;
    QByteArray text;
    for (int line = 0; line < 2000; ++line)
        text += "[00:" + QByteArray::number(line % 60) + "] Speaker 1: caf\xc3\xa9 na\xc3\xafve r\xc3\xa9sum\xc3\xa9.\n";
    const QString path = folder.make(QStringLiteral("large.txt"), text);
    const std::optional<SearchFile> file = openedAt(path);
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->size(), text.size());
    for (const qint64 pieceSize : {qint64(1000), qint64(4096), qint64(4097), qint64(text.size() - 1)}) {
        SCOPED_TRACE(pieceSize);
        EXPECT_EQ(piecesOf(*file, pieceSize), piecesOf(SearchFile(text), pieceSize));
    }
    EXPECT_EQ(file->readAll()->toByteArray(), text);
}

// Recordings written into the folder, a day apart in September: the listed items, and by each
// one's main file its title and file name (what the title matches) and its transcript.
struct Written {
    QList<RecordingLibrary::Item> items;
    QHash<QString, std::pair<QString, QByteArray>> contents;
};

Written written(const test::LibraryFolder& folder, const QList<std::pair<const char*, QByteArray>>& recordings)
{
    Written made;
    int day = 1;
    for (const auto& [title, transcript] : recordings) {
        RecordingLibrary::Item item;
        const QString base = QStringLiteral("2026-09-%1 10.00 %2").arg(day, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(title));
        item.url = folder.make(base + QStringLiteral(".m4a"));
        folder.make(base + QStringLiteral(".txt"), transcript);
        item.title = QString::fromUtf8(title);
        item.date = test::local(2026, 9, day, 10, 0);
        item.transcriptModified = item.date;
        made.contents.insert(item.url, {item.title + u'\n' + base, transcript});
        made.items.append(item);
        ++day;
    }
    return made;
}

// A term never holds a break, so it lies whole in one piece of a transcript cut at breaks.
// Every character, in runs of a few thousand taken apart into terms as the search takes them.
TEST(SearchText, NoPreparedTermHoldsAWordBreak)
{
    constexpr char32_t kRun = 4096;
    for (char32_t first = 1; first < 0x110000; first += kRun) {
        QString characters;
        for (char32_t code = first; code < std::min<char32_t>(first + kRun, 0x110000); ++code) {
            if (code < 0xD800 || code >= 0xE000)
                characters += QString::fromUcs4(&code, 1);
        }
        for (const QString& term : RecordingSearch::terms(characters)) {
            const QByteArray prepared = RecordingSearch::prepare(term);
            ASSERT_FALSE(std::any_of(prepared.begin(), prepared.end(), isBreak))
                << "from U+" << std::hex << quint32(first) << " to U+" << quint32(first + kRun - 1);
        }
    }
}

// A transcript read in pieces by several threads finds exactly what it finds read whole, and
// what its definition says: words across a nominal cut, at exact offsets around it, with
// characters of several bytes or folded forms straddling it.
TEST(RecordingSearchTexts, TranscriptsReadInPiecesFindWhatTheWholeFileFinds)
{
    constexpr qint64 kPiece = 16;
    test::LibraryFolder folder;
    const Written library = written(folder, {
        // É's two bytes on either side of the cut at 16, then at 32 and 33.
        {"Cafe one", filler(14) + "CAF\xc3\x89 " + filler(11) + "na\xc3\xafve " + filler(33) + "x\xc3\xa9y\n"},
        {"Strasse", filler(13) + "Stra\xc3\x9f" "e " + filler(13) + "\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3\n"},
        // A combining mark just after the cut, the address across the next one.
        {"Marks", filler(15) + "e\xcc\x81t\xc3\xa9 " + filler(7) + kSite + " ok " + filler(3) + "https://" + kSite + "\n"},
        // Words ending one before, at and one after the cut.
        {"Edges", filler(10) + "alpha " + "beta" + " gamma" + filler(9) + "\tdelta\r\n" + filler(40) + "omega"},
        // A word longer than three pieces.
        {"Long", filler(5) + "supercalifragilisticexpialidocious\xc3\xa9xyz " + filler(20) + "tail"},
        // Not UTF-8 in the last piece: only the title can match.
        {"Broken", filler(40) + "fine words \xff\xfe here"},
        {"Plain", QByteArray("short\n")},
    });
    const QList<RecordingLibrary::Item>& items = library.items;
    const QHash<QString, std::pair<QString, QByteArray>>& contents = library.contents;
    const char16_t* const queries[] = {
        u"cafe", u"CAFÉ", u"café", u"afé", u"f\u00e9", u"caf", u"é", u"naive", u"NAÏVE", u"xey", u"xéy", u"x", u"y",
        u"strasse", u"STRASSE", u"straße", u"aß", u"ss", u"abc", u"ＡＢＣ", u"bc", u"ete", u"été", u"\u0301",
        u"parleyminder", u"https", u"ok", u"alpha", u"beta", u"gamma", u"delta", u"omega", u"alphabeta",
        u"betagamma", u"ta ga", u"gammalorem", u"supercalifragilisticexpialidociousexyz", u"docio", u"tail",
        u"fine", u"broken", u"broken fine", u"short", u"lorem", u"lorem cafe", u"2026-09-03", u"one cafe",
        u"alpha omega", u"omega alpha", u"delta gamma beta", u"naive xey", u"xéy naïve café", u"tail docio",
    };
    RecordingSearchTexts whole(&SearchFile::open, qint64(1) << 40);
    RecordingSearchTexts pieces(&SearchFile::open, kPiece);
    // Nothing kept: a look again reads only the pieces whose signatures may hold a missing term.
    RecordingSearchTexts signed_(&SearchFile::open, kPiece, 0);
    const std::stop_source never;
    for (int round = 0; round < 2; ++round) {   // the second round compares what was kept, or signed
        for (const char16_t* query : queries) {
            const QString text = QString::fromUtf16(query);
            SCOPED_TRACE(text.toStdString() + (round ? " (again)" : ""));
            QList<QByteArray> terms;
            for (const QString& term : RecordingSearch::terms(text))
                terms.append(RecordingSearch::prepare(term));
            QSet<QString> expected;
            for (auto found = contents.cbegin(); found != contents.cend(); ++found) {
                if (foundWhole(found->first, found->second, text))
                    expected.insert(found.key());
            }
            EXPECT_EQ(names(whole.matching(terms, items, never.get_token())), names(expected)) << "the whole file";
            EXPECT_EQ(names(pieces.matching(terms, items, never.get_token())), names(expected)) << "the file in pieces";
            EXPECT_EQ(names(signed_.matching(terms, items, never.get_token())), names(expected))
                << "the file in pieces, none kept";
        }
    }
}

// What a look keeps grows with the library: a later look over more transcripts keeps the pieces
// it read again of one it kept little of, and carries over the signatures of those it didn't
// read, each for its own piece. Every look after that finds each piece's own word.
TEST(RecordingSearchTexts, ALookThatKeepsMoreOfATranscriptStillFindsEveryPieceOfIt)
{
    constexpr qint64 kPiece = 64;
    test::LibraryFolder folder;
    // Lines of one piece each: every other one marked, each with a word of its own.
    QByteArray lines;
    for (int line = 0; line < 100; ++line) {
        const QByteArray own = "qux" + QByteArray(1, char('a' + line / 26 % 26)) + char('a' + line % 26);
        lines += (own + (line % 2 == 0 ? " evenmark " : " oddline ") + filler(kPiece)).left(kPiece - 1) + '\n';
    }
    // Not UTF-8: it counts into the library's size but leaves nothing kept or signed.
    const Written library = written(folder, {{"Lines", lines}, {"Filler", QByteArray("\xff\xfe ").repeated(70000)}});
    const QList<RecordingLibrary::Item>& items = library.items;
    const QHash<QString, std::pair<QString, QByteArray>>& contents = library.contents;
    // The lines alone, then with the other transcript that lets more be kept: first the marked
    // lines are read again, then every line's own word is looked for.
    struct Look {
        QList<RecordingLibrary::Item> items;
        QString query;
    };
    QList<Look> looks = {{items.first(1), QStringLiteral("lorem")}, {items, QStringLiteral("evenmark")}};
    for (int line = 0; line < 100; ++line)
        looks.append({items, QStringLiteral("qux%1%2").arg(QChar(u'a' + line / 26 % 26)).arg(QChar(u'a' + line % 26))});
    RecordingSearchTexts texts(&SearchFile::open, kPiece, 0);
    const std::stop_source never;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.query.toStdString());
        QSet<QString> expected;
        for (const RecordingLibrary::Item& item : look.items) {
            const auto& [title, transcript] = contents.value(item.url);
            if (foundWhole(title, transcript, look.query))
                expected.insert(item.url);
        }
        ASSERT_FALSE(expected.isEmpty()) << "each look finds something";
        EXPECT_EQ(names(texts.matching({RecordingSearch::prepare(look.query)}, look.items, never.get_token())),
                  names(expected));
    }
}

} // namespace
} // namespace pm
