/*
 * Checks how placed words are grouped into transcript lines and how plain text is cut into
 * paragraphs. The helpers build words with chosen times, speakers and slice numbers, and reduce
 * the resulting lines to their texts or starts for comparison. Two shared builders cover both ways
 * of grouping, by speaker turn and by sentence, and the static segment() and paragraphs() are
 * checked directly.
 */
#include "Transcription/SegmentBuilder.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

PlacedWord placed(const QString& piece, std::optional<double> start = {}, std::optional<QString> speaker = {}, int part = 0)
{
    PlacedWord word;
    word.piece = piece;
    word.start = start;
    word.speaker = std::move(speaker);
    word.part = part;
    return word;
}

QList<PlacedWord> timedWords(const QStringList& pieces, double first, double step, std::optional<QString> speaker = {})
{
    QList<PlacedWord> words;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        words.append(placed(pieces[i], first + i * step, speaker));
    return words;
}

QStringList texts(const QList<Transcript::Segment>& lines)
{
    QStringList out;
    for (const auto& line : lines)
        out.append(line.text);
    return out;
}

QList<double> starts(const QList<Transcript::Segment>& lines)
{
    QList<double> out;
    // A line without a start shows up as -1, which no word here uses as a time.
    for (const auto& line : lines)
        out.append(line.start.value_or(-1));
    return out;
}

// Sentences of 50 characters ("Aaa…a.") joined by spaces, the last one shortened to reach the length.
QString sentences(qsizetype length)
{
    QString text;
    // A full sentence with its space takes 51 characters. For a length of 600 the loop adds eleven
    // of them, 561 characters, and the last sentence fills the remaining 39.
    while (text.size() + 51 < length)
        text += u'A' + QString(48, u'a') + QStringLiteral(". ");
    return text + u'A' + QString(length - text.size() - 2, u'a') + u'.';
}

// The flag chooses grouping by speaker; then come the seconds after which a turn may be cut and
// the seconds after which a sentence line is cut.
const SegmentBuilder kBySpeaker{true, 60, 30};
const SegmentBuilder kBySentence{false, 60, 30};

} // namespace

TEST(SegmentBuilder, WithoutSpeakersEverySentenceEndsALine)
{
    const auto words = timedWords({" One.", " Two", " three.", " Four", " five", " six?"}, 2, 1);
    const auto lines = kBySentence.segments(words);
    EXPECT_EQ(texts(lines), (QStringList{"One.", "Two three.", "Four five six?"}));
    EXPECT_EQ(starts(lines), (QList<double>{2, 3, 5}));
}

TEST(SegmentBuilder, WithSpeakersOneLinePerTurn)
{
    QList<PlacedWord> words = timedWords({" Hi.", " There."}, 0, 1, u"A"_qs);
    words += timedWords({" Yes.", " No"}, 2, 1, u"B"_qs);
    words += timedWords({" Fine."}, 4, 1, u"A"_qs);
    // A word without a speaker doesn't join the turn before it; it opens a line that has no
    // speaker either.
    words += timedWords({" Untitled"}, 5, 1);
    const auto lines = kBySpeaker.segments(words);
    EXPECT_EQ(texts(lines), (QStringList{"Hi. There.", "Yes. No", "Fine.", "Untitled"}));
    EXPECT_EQ(lines[1].speaker, u"B"_qs);
    EXPECT_EQ(lines[3].speaker, std::nullopt);
}

// A speaker's line past 60 s waits for a sentence end, but no longer than twice that length. A
// sentence line past 30 s is cut without waiting.
TEST(SegmentBuilder, LongLinesAreCutByTheirLimits)
{
    struct Case {
        SegmentBuilder builder;
        QString piece;
        double step;
        qsizetype firstLineWords;
    };
    const Case cases[] = {
        {kBySpeaker, u" said."_qs, 7, 10},   // first sentence end after 60 s: the word at 63 s
        {kBySpeaker, u" word"_qs, 7, 19},    // no sentence end: past 120 s at 126 s
        {kBySentence, u" word"_qs, 1, 32},   // past 30 s at 31 s
    };
    for (const Case& c : cases) {
        const auto lines = c.builder.segments(timedWords(QStringList(40, c.piece), 0, c.step, u"A"_qs));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0].text.count(c.piece.trimmed()), c.firstLineWords) << c.piece.toStdString() << c.step;
        // The word that passes the limit still belongs to the closed line, so the next line starts
        // one step later: 10 × 7 = 70 s in the first case.
        EXPECT_EQ(lines[1].start, c.firstLineWords * c.step);
    }
}

// Words without times count 0.4 s for each run of characters between spaces. The 151st run brings
// the line to 60.4 s, and its full stop lets the cut happen there.
TEST(SegmentBuilder, LengthWithoutTimesIsEstimatedFromRuns)
{
    // 150 runs make 60 s, which is not yet more than the turn length.
    const auto lines = kBySpeaker.segments(QList<PlacedWord>(200, placed(u" so."_qs)));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text.count(u"so."), 151);
    // Two runs in a piece count twice: 75 pieces make exactly 60 s, so the 76th closes the line.
    const auto twoRuns = kBySpeaker.segments(QList<PlacedWord>(100, placed(u" so so."_qs)));
    EXPECT_EQ(twoRuns[0].text.count(u"so."), 76);
}

// The mark is looked for behind trailing spaces, quotes and brackets. Abbreviations get no special
// treatment, so "Mr." ends a line as well.
TEST(SegmentBuilder, SentenceEndsPastClosingMarks)
{
    struct Case {
        const char* piece;
        bool ends;
    };
    const Case cases[] = {{" stop.\u201D", true}, {" Mr.", true}, {" (really?)", true}, {" \u3002", true},
                          {" wait\u2026 ", true}, {" \"", false}, {" so,", false}, {" end.x", false}};
    for (const Case& c : cases) {
        const auto lines = kBySentence.segments({placed(QString::fromUtf8(c.piece), 1), placed(u" next"_qs, 2)});
        EXPECT_EQ(lines.size(), c.ends ? 2 : 1) << c.piece;
    }
}

TEST(SegmentBuilder, SegmentJoinsSlicesWithASpaceAndCollapsesWhitespace)
{
    // Pieces of one slice are joined as they stand, since they carry their own spaces. A space is
    // added only where the slice number changes.
    EXPECT_EQ(SegmentBuilder::segment(QList{placed(u"Hello"_qs, 1, {}, 0), placed(u"world"_qs, 2, {}, 1)})->text, u"Hello world");
    EXPECT_EQ(SegmentBuilder::segment(QList{placed(u"Hello"_qs, 1), placed(u"world"_qs, 2)})->text, u"Helloworld");
    EXPECT_EQ(SegmentBuilder::segment(QList{placed(u"\n a \t"_qs), placed(u"\n\nb  "_qs)})->text, u"a b");
    EXPECT_FALSE(SegmentBuilder::segment(QList{placed(u" \n"_qs, 1), placed(u"\t"_qs, 2)}).has_value());
    EXPECT_FALSE(SegmentBuilder::segment(QList<PlacedWord>{}).has_value());

    // Start and speaker are found separately: the time comes from the second word because the
    // first has none, the speaker from the first.
    const auto line = SegmentBuilder::segment(QList{placed(u" a"_qs, {}, u"S"_qs), placed(u" b"_qs, 7, u"T"_qs)});
    EXPECT_EQ(line->start, 7.0);
    EXPECT_EQ(line->speaker, u"S"_qs);
}

TEST(SegmentBuilder, ParagraphsAreTrimmedLinesUpToSixHundredCharacters)
{
    // Space inside a line is kept, as in "third  one."; just the ends are trimmed and empty lines
    // dropped.
    EXPECT_EQ(SegmentBuilder::paragraphs(u"First paragraph.\n\n  Second one,\r\n\tthird  one. \u2028"_qs),
              (QStringList{"First paragraph.", "Second one,", "third  one."}));
    EXPECT_TRUE(SegmentBuilder::paragraphs(u" \n\t\n"_qs).isEmpty());

    const QString whole = sentences(600);
    ASSERT_EQ(whole.size(), 600);
    EXPECT_EQ(SegmentBuilder::paragraphs(whole), QStringList{whole});

    // One character over the limit splits the text. The space at index 305 belongs to neither
    // paragraph.
    const QString cut = sentences(601);
    ASSERT_EQ(cut.size(), 601);
    // Six sentences with their spaces reach 306 characters and close the first group.
    EXPECT_EQ(SegmentBuilder::paragraphs(cut), (QStringList{cut.left(305), cut.mid(306)}));

    // Without a sentence end there is no place to cut, so the text stays whole beyond the limit.
    const QString unbroken(700, u'x');
    EXPECT_EQ(SegmentBuilder::paragraphs(unbroken), QStringList{unbroken});
}

TEST(SegmentBuilder, AParagraphIsALineOfItsOwn)
{
    // None of the three pieces has a sentence mark or a speaker, so the flag alone causes the
    // breaks before and after it.
    PlacedWord paragraph = placed(u"Plain text"_qs);
    paragraph.isParagraph = true;
    const QList<PlacedWord> words{placed(u" Before"_qs, 1), paragraph, placed(u" After"_qs, 3)};
    EXPECT_EQ(texts(kBySentence.segments(words)), (QStringList{"Before", "Plain text", "After"}));
    EXPECT_EQ(texts(kBySpeaker.segments(words)), (QStringList{"Before", "Plain text", "After"}));
}
