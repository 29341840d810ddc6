/*
 * Checks a WebVTT text line by line and returns the rules it breaks, each with its line number.
 * Reading normalises the text and splits it into lines, checks the signature, then takes one block
 * at a time, a block being a run of lines without a blank one. Each block is a comment or a cue,
 * and a cue's timing and text are checked separately. The start of the last readable cue is
 * carried from block to block to check their order.
 */
#include "Support/WebVTTValidator.h"

#include <QRegularExpression>
#include <compare>
#include <optional>

namespace pm::test::WebVTTValidator {

namespace {

// Compared part by part: hours have no upper bound.
struct Time {
    // The defaulted comparison goes through the members in the order declared, so they must stay
    // from largest unit to smallest.
    qint64 hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;

    auto operator<=>(const Time&) const = default;
};

// Hours of two digits or more, or none; minutes and seconds of two up to 59; milliseconds of three.
const QString kTimestamp = QStringLiteral("(?:(\\d{2,}):)?([0-5]\\d):([0-5]\\d)\\.(\\d{3})");

// The timestamp pattern appears twice with four groups each: the start is in groups 1 to 4, the
// end in 5 to 8. Cue settings after the end are accepted as they are.
const QRegularExpression& timingLine()
{
    static const QRegularExpression expression(QStringLiteral("^%1[ \\t]+-->[ \\t]+%1(?:[ \\t]+[^ \\t].*)?$").arg(kTimestamp));
    return expression;
}

const QRegularExpression& characterReference()
{
    static const QRegularExpression expression(QStringLiteral("&(?:amp|lt|gt|nbsp|lrm|rlm|#[0-9]+|#[xX][0-9a-fA-F]+);"));
    return expression;
}

// A start tag with its classes and, for a voice or a language, the annotation those need; an end
// tag; or a timestamp within the cue.
const QRegularExpression& tag()
{
    // "<v Ann>" matches but "<v>" doesn't, as the annotation is missing. Tags are matched one by
    // one: whether they're nested or closed properly isn't checked.
    static const QRegularExpression expression(
        QStringLiteral("<(?:(?:c|i|b|u|ruby|rt)(?:\\.[^\\s.<>&]+)*|(?:v|lang)(?:\\.[^\\s.<>&]+)*[ \\t][^>\\n]*[^ \\t>]"
                       "|/(?:c|i|b|u|ruby|rt|v|lang)|%1)>")
            .arg(kTimestamp));
    return expression;
}

// `first` is the group holding the hours. "01:02.500" has none and counts as 0 hours; hours too
// large for 64 bits give no time, which the caller reports as a bad timing.
std::optional<Time> parsed(const QRegularExpressionMatch& match, int first)
{
    bool ok = true;
    const QString hours = match.captured(first);
    const Time time{hours.isEmpty() ? 0 : hours.toLongLong(&ok), match.captured(first + 1).toInt(),
                    match.captured(first + 2).toInt(), match.captured(first + 3).toInt()};
    return ok ? std::optional(time) : std::nullopt;
}

// The keyword must stand alone or be followed by a space or tab, so "NOTEBOOK" doesn't start a
// comment.
bool startsBlock(const QString& line, QLatin1String keyword)
{
    return line.startsWith(keyword) && (line.size() == keyword.size() || line[keyword.size()] == u' ' || line[keyword.size()] == u'\t');
}

class Reading {
public:
    explicit Reading(const QString& text)
    {
        QString normalized = text;
        // "\r\n" goes first: replacing single "\r" first would turn each such line end into two,
        // and so into a false blank line.
        normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        if (normalized.startsWith(QChar(0xFEFF)))
            normalized.remove(0, 1);
        m_lines = normalized.split(u'\n');
    }

    QStringList problems()
    {
        qsizetype at = signature();
        while (at < m_lines.size()) {
            if (m_lines[at].isEmpty()) {
                ++at;
                continue;
            }
            // The line at `at` isn't empty, so the block's end lies beyond it and the loop moves
            // on.
            const qsizetype end = blockEnd(at);
            block(at, end);
            at = end;
        }
        return m_problems;
    }

private:
    void problem(qsizetype index, const QString& rule) { m_problems.append(QStringLiteral("line %1: %2").arg(index + 1).arg(rule)); }

    qsizetype blockEnd(qsizetype at) const
    {
        while (at < m_lines.size() && !m_lines[at].isEmpty())
            ++at;
        return at;
    }

    // The index of the first line after the signature's block.
    qsizetype signature()
    {
        if (!startsBlock(m_lines[0], QLatin1String("WEBVTT"))) {
            problem(0, QStringLiteral("the file begins with \"WEBVTT\""));
            // Without a signature the rest isn't read: this is then the only problem reported.
            return m_lines.size();
        }
        const qsizetype end = blockEnd(0);
        for (qsizetype i = 1; i < end; ++i) {
            if (m_lines[i].contains(QLatin1String("-->"))) {
                problem(i, QStringLiteral("a blank line after the signature"));
                // The timing line found here becomes the start of the next block, so the cue is
                // still checked.
                return i;
            }
        }
        return end;
    }

    void block(qsizetype first, qsizetype end)
    {
        if (startsBlock(m_lines[first], QLatin1String("NOTE"))) {
            for (qsizetype i = first; i < end; ++i) {
                if (m_lines[i].contains(QLatin1String("-->")))
                    problem(i, QStringLiteral("a blank line after a comment"));
            }
            return;
        }
        // Without an arrow the first line is taken as the cue's identifier, and the next must be
        // the timing.
        const qsizetype timing = m_lines[first].contains(QLatin1String("-->")) ? first : first + 1;
        if (timing == end) {
            problem(first, QStringLiteral("a cue's identifier followed by its timing"));
            return;
        }
        cueTiming(timing);
        for (qsizetype i = timing + 1; i < end; ++i)
            payloadLine(i);
    }

    void cueTiming(qsizetype index)
    {
        const QRegularExpressionMatch match = timingLine().match(m_lines[index]);
        const std::optional<Time> start = match.hasMatch() ? parsed(match, 1) : std::nullopt;
        const std::optional<Time> end = match.hasMatch() ? parsed(match, 5) : std::nullopt;
        if (!start || !end) {
            problem(index, QStringLiteral("a cue timing \"hh:mm:ss.ttt --> hh:mm:ss.ttt\""));
            return;
        }
        if (!(*end > *start))
            problem(index, QStringLiteral("a cue's end after its start"));
        if (m_previousStart && *start < *m_previousStart)
            problem(index, QStringLiteral("a cue's start not before the previous cue's"));
        // Kept even when the cue was just reported. With starts at 10, 5 and 7 seconds, only the
        // second is out of order.
        m_previousStart = start;
    }

    void payloadLine(qsizetype index)
    {
        const QString& line = m_lines[index];
        if (line.contains(QLatin1String("-->"))) {
            problem(index, QStringLiteral("no \"-->\" in a cue's text: a blank line before every cue"));
            return;
        }
        for (qsizetype at = 0; at < line.size(); ++at) {
            const QRegularExpression* expected = line[at] == u'&' ? &characterReference() : line[at] == u'<' ? &tag() : nullptr;
            if (!expected)
                continue;
            // Anchored, the match must begin at this character. In "a & b &amp;" an unanchored
            // search from the bare "&" would find the later reference and accept it.
            const QRegularExpressionMatch match =
                expected->match(line, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch()) {
                problem(index, line[at] == u'&' ? QStringLiteral("\"&\" only as a character reference")
                                                : QStringLiteral("\"<\" only as a tag"));
                return;
            }
            // Continues after the match once the loop adds one: for "&amp;x" this sets 4, and "x"
            // at 5 comes next.
            at = match.capturedEnd() - 1;
        }
    }

    QStringList m_lines;
    QStringList m_problems;
    std::optional<Time> m_previousStart;
};

} // namespace

// An empty list means that no rule checked here is broken.
QStringList problems(const QString& text)
{
    return Reading(text).problems();
}

} // namespace pm::test::WebVTTValidator
