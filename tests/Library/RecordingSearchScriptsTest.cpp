#include "Library/RecordingSearch.h"
#include "Library/RecordingSearchTexts.h"

#include "Foundation/TextFolding.h"
#include "LibraryTestFiles.h"
#include "SearchMatchNames.h"
#include "Support/SiteBytes.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace pm {
namespace {

using test::kSite;
using test::names;

// Lines in one script each, with what folding has to see through: case (final sigma, dotted
// capital I, ß), accents precomposed and combining, marks a script writes above its letters
// (Arabic vowels, Cyrillic breve, kana voicing), full- and half-width forms, ligatures,
// compatibility ideographs and Hangul written as jamo.
const struct {
    const char* title;
    const char16_t* line;
} kScripts[] = {
    {"Latin", u"[00:01:02] Zoë: Café CRÈME naïve Ærøskøbing Straße STRASSE ﬁnancial İstanbul re\u0301sume\u0301 ＡＢＣ "
              u"Ǆemal 2026-09-23 Ⅻ"},
    {"Greek", u"[00:01:02] Νίκος: Οδυσσέας ΆΡΗΣ άρης ΣΟΦΊΑ σοφίας Ψυχή ΐ ῥήτωρ ᾅδης ΑΘΗΝΑ Αθήνα"},
    {"Cyrillic", u"[00:01:02] Дмитрий: Ёлка ёлка МОСКВА Москва йогурт ЙОГУРТ Ї ї Щука Ѐ и\u0306"},
    {"Arabic", u"[00:01:02] محمد: مُحَمَّد محمد السلام عليكم ﻻ ١٢٣ ٱلْقُرْآن"},
    {"Chinese", u"[00:01:02] 王伟: 会议 預算 资料 确认 下周 ＡＩ 全角 \uf900 \u1112\u1161\u11ab 한국"},
    {"Japanese", u"[00:01:02] 佐藤さん: ガイド がいど ｶﾞｲﾄﾞ パン ﾊﾟﾝ 東京 とうきょう ㌔ ｷﾛ カ\u3099"},
};

QString folded(const QString& text)
{
    return TextFolding::fold(text).normalized(QString::NormalizationForm_C);
}

// Every word of every line as typed, capitalized, cut in half, and with a letter after it;
// and words of two scripts at once.
QStringList queries()
{
    QStringList all;
    for (const auto& script : kScripts) {
        for (const QString& word : QString::fromUtf16(script.line).split(u' ', Qt::SkipEmptyParts)) {
            all << word << word.toUpper() << word.toLower() << word.left(std::max<qsizetype>(1, word.size() / 2))
                << word.mid(word.size() / 2) << word + u'x';
        }
    }
    all << QStringLiteral("cafe москва") << QStringLiteral("αθηνα 会议") << QStringLiteral("ｶﾞｲﾄﾞ ガイド")
        << QStringLiteral("resume ΣΟΦΙΑΣ") << QStringLiteral("ss σ") << QStringLiteral("\u0301")
        << QStringLiteral("parleyminder") << QStringLiteral("greek") << QStringLiteral("2026-09-01 Latin");
    all.removeDuplicates();
    return all;
}

struct Recording {
    RecordingLibrary::Item item;
    QString foldedTitle;
    QString foldedText;
};

// The transcripts, of many lines, in a folder of their own.
QList<Recording> written(test::LibraryFolder& folder)
{
    QList<Recording> recordings;
    int day = 1;
    for (const auto& script : kScripts) {
        const QString title = QString::fromUtf8(script.title);
        const QString base = QStringLiteral("2026-09-%1 10.00 %2").arg(day, 2, 10, QLatin1Char('0')).arg(title);
        QString text = QStringLiteral("Transcribed with ") + QString::fromUtf8(kSite) + u'\n';
        for (int line = 0; line < 40; ++line)
            text += QString::fromUtf16(script.line) + QStringLiteral(" %1\n").arg(line);
        text += QStringLiteral("https://") + QString::fromUtf8(kSite) + u'\n';
        Recording recording;
        recording.item.url = folder.make(base + QStringLiteral(".m4a"));
        folder.make(base + QStringLiteral(".txt"), text.toUtf8());
        recording.item.title = title;
        recording.item.date = test::local(2026, 9, day, 10, 0);
        recording.item.transcriptModified = recording.item.date;
        // The definition: the title and file name, and the file decoded and folded whole.
        recording.foldedTitle = folded(title + u'\n' + base);
        recording.foldedText = folded(QString(text).remove(QString::fromUtf8(kSite)));
        recordings.append(recording);
        ++day;
    }
    return recordings;
}

// Read whole or in pieces of a few lines, kept whole, only in part or not at all (then only the
// signatures tell which to read again): each query finds, the first time and again from what was
// kept, exactly the transcripts whose folded whole holds every term.
TEST(RecordingSearchScripts, EveryQueryFindsWhatFoldingEachFileWholeFinds)
{
    test::LibraryFolder folder;
    const QList<Recording> recordings = written(folder);
    QList<RecordingLibrary::Item> items;
    qint64 total = 0;
    for (const Recording& recording : recordings) {
        items.append(recording.item);
        total += QFileInfo(recording.item.transcriptURL()).size();
    }
    constexpr qsizetype kPart = 12000;
    const struct {
        const char* name;
        qint64 pieceSize;
        qsizetype leastKept;
    } ways[] = {
        {"whole, all kept", qint64(1) << 40, RecordingSearchTexts::kLeastKept},
        {"in pieces, all kept", 200, RecordingSearchTexts::kLeastKept},
        {"whole, a part kept", qint64(1) << 40, kPart},
        {"in pieces, a part kept", 200, kPart},
        {"whole, none kept", qint64(1) << 40, 0},
        {"in pieces, none kept", 200, 0},
    };
    const QStringList all = queries();
    const std::stop_source never;
    for (const auto& way : ways) {
        RecordingSearchTexts texts(&SearchFile::open, way.pieceSize, way.leastKept);
        for (int round = 0; round < 2; ++round) {
            for (const QString& query : all) {
                SCOPED_TRACE(std::string(way.name) + ": " + query.toStdString() + (round ? " (again)" : ""));
                const QStringList words = RecordingSearch::terms(query);
                QList<QByteArray> terms;
                for (const QString& word : words)
                    terms.append(RecordingSearch::prepare(word));
                QSet<QString> expected;
                for (const Recording& recording : recordings) {
                    if (std::all_of(words.begin(), words.end(), [&](const QString& word) {
                            const QString term = folded(word);
                            return recording.foldedTitle.contains(term) || recording.foldedText.contains(term);
                        }))
                        expected.insert(recording.item.url);
                }
                EXPECT_EQ(names(texts.matching(terms, items, never.get_token())), names(expected));
            }
            if (way.leastKept == kPart) {
                EXPECT_GT(texts.keptBytes(), 0);
                EXPECT_LT(texts.keptBytes(), std::min<qint64>(total, kPart)) << "only a part of the text is kept";
            }
        }
    }
}

} // namespace
} // namespace pm
