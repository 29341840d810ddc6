/*
 * Walks the words once, growing a window over the list and closing it into a line when a
 * paragraph, a change of speaker, a sentence end or a length limit calls for it. Group holds that
 * window and its duration, and segment turns it into text with a start and a speaker. The
 * paragraph functions are a separate path for plain text: they cut at line breaks first, then
 * regroup by sentence what is still too long.
 */
#include "Transcription/SegmentBuilder.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"
#include "Transcription/SentenceMarks.h"
#include "Transcription/WordToken.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace pm {

namespace {

constexpr qsizetype kLongestParagraph = 600;  // characters
constexpr qsizetype kSentenceGroupSize = 300; // characters
constexpr double kWordsPerSecond = 2.5;       // estimate for words without times

// Whitespace-separated runs of text in a piece, at least 1.
int runsOf(const QString& piece)
{
    // The minimum of 1 lets a piece without text still add to the estimated length.
    return std::max(int(WordToken::split(piece).size()), 1);
}

// The words of the line being built, with the estimate kept as they come.
class Group {
public:
    // Keeps a reference, so the list must outlive the group and stay unchanged while it is used.
    explicit Group(const QList<PlacedWord>& words) : m_words(words) {}

    bool isEmpty() const { return m_count == 0; }
    const PlacedWord& first() const { return m_words[m_begin]; }

    void add()
    {
        m_runs += runsOf(m_words[m_begin + m_count].piece);
        ++m_count;
    }

    // Needs at least one word. Timed lines are measured from start to start, leaving out the last
    // word's own duration. If either end lacks a start, the estimate is used: 10 runs count as 4
    // seconds.
    double length() const
    {
        const PlacedWord& last = m_words[m_begin + m_count - 1];
        if (first().start && last.start)
            return *last.start - *first().start;
        return m_runs / kWordsPerSecond;
    }

    void closeInto(QList<Transcript::Segment>& lines)
    {
        if (auto line = SegmentBuilder::segment(std::span(m_words.constData() + m_begin, m_count)))
            lines.append(std::move(*line));
        // The window moves on even when the words gave no line, so they aren't looked at again.
        m_begin += m_count;
        m_count = 0;
        m_runs = 0;
    }

private:
    const QList<PlacedWord>& m_words;
    qsizetype m_begin = 0;
    qsizetype m_count = 0;
    int m_runs = 0;
};

} // namespace

QList<Transcript::Segment> SegmentBuilder::segments(const QList<PlacedWord>& words) const
{
    QList<Transcript::Segment> lines;
    Group group(words);
    for (const PlacedWord& word : words) {
        // Checked before the word is added, so that the word opens the next line. Comparing with
        // the first word is enough, since with bySpeaker a group holds one speaker.
        if (!group.isEmpty() && (word.isParagraph || (bySpeaker && word.speaker != group.first().speaker)))
            group.closeInto(lines);
        group.add();
        const double length = group.length();
        const bool sentenceEnd = SentenceMarks::endsSentence(word.piece);
        // With turnLength 60, a sentence end closes the line once it is past 60 seconds, and past
        // 120 it closes even in mid-sentence. Without speakers, any sentence end closes it.
        const bool close = bySpeaker ? (sentenceEnd && length > turnLength) || length > 2 * turnLength
                                     : sentenceEnd || length > lineLength;
        // Together with the check above, this leaves a paragraph alone on its line.
        if (close || word.isParagraph)
            group.closeInto(lines);
    }
    if (!group.isEmpty())
        group.closeInto(lines);
    return lines;
}

std::optional<Transcript::Segment> SegmentBuilder::segment(std::span<const PlacedWord> words)
{
    if (words.empty())
        return std::nullopt;
    QString text;
    for (size_t k = 0; k < words.size(); ++k) {
        // The first piece of a slice may come without white space before it; the blank keeps it
        // from merging with the last word of the slice before.
        if (k > 0 && words[k].part != words[k - 1].part)
            text += u' ';
        text += words[k].piece;
    }
    text = WordToken::join(WordToken::split(text));
    if (text.isEmpty())
        return std::nullopt;
    // The first word may lack a time, so the line takes the earliest entry in the group that has
    // one.
    const auto timed = std::find_if(words.begin(), words.end(), [](const PlacedWord& w) { return w.start.has_value(); });
    return Transcript::Segment{timed != words.end() ? timed->start : std::nullopt, words.front().speaker, text};
}

QStringList SegmentBuilder::paragraphs(const QString& text)
{
    QStringList result;
    qsizetype from = 0;
    // Runs one step past the last character, so the end of the text closes the final paragraph
    // like a line break.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !Trimming::isLineBreak(text[i]))
            continue;
        const QString piece = Trimming::trimmedOfSpacesAndTabs(QStringView(text).mid(from, i - from));
        from = i + 1;
        if (piece.isEmpty())
            continue;
        if (Graphemes::count(piece) <= kLongestParagraph)
            result.append(piece);
        else
            result.append(sentenceGroups(piece));
    }
    return result;
}

QStringList SegmentBuilder::sentenceGroups(const QString& text)
{
    QStringList groups;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    qsizetype bufferStart = 0;
    qsizetype bufferCharacters = 0;
    qsizetype sentenceStart = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        bufferCharacters += Graphemes::count(QStringView(text).mid(sentenceStart, end - sentenceStart));
        sentenceStart = end;
        // The group closes at the end of the sentence that reaches the size, so sentences stay
        // whole. Sentences of 200, 150 and 100 characters give a group of 350 and a rest of 100.
        if (bufferCharacters >= kSentenceGroupSize) {
            groups.append(Trimming::trimmedOfSpacesAndTabs(QStringView(text).mid(bufferStart, end - bufferStart)));
            bufferStart = end;
            bufferCharacters = 0;
        }
    }
    const QString rest = Trimming::trimmedOfSpacesAndTabs(QStringView(text).mid(bufferStart));
    if (!rest.isEmpty())
        groups.append(rest);
    return groups;
}

} // namespace pm
