/*
 * Cuts an answer into spans in one forward pass, with the state between calls kept in the members.
 * readLine() finds the next line, readBlock() tells fences, code, blank and ordinary lines apart,
 * lineSpan() classifies the ordinary ones, and emit() puts a gap in front where one is due. Two
 * spans may be held back: a code line until it is known whether another follows, and a block whose
 * gap was returned first. Spans are offsets into the reader's answer and mean nothing against
 * another string.
 */
#include "MainWindow/Answers/MarkdownBlockReader.h"

#include "Foundation/Trimming.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace pm {
namespace {

using Span = MarkdownBlockReader::Span;
using Kind = MarkdownBlockReader::Kind;

// 1 to 6 hashes followed by a space.
std::optional<int> headingLevel(QStringView line)
{
    // "### Plan" gives 3. "#Plan", seven hashes, or hashes with nothing after them give none, and
    // the line is read as something else.
    int count = 0;
    while (count < line.size() && line.at(count) == QLatin1Char('#'))
        ++count;
    if (count < 1 || count > 6 || count >= line.size() || line.at(count) != QLatin1Char(' '))
        return std::nullopt;
    return count;
}

// The length of the 1 to 3 numerals that open the line when ". " or ") " follows them.
std::optional<qsizetype> numeralsOfItem(QStringView line)
{
    // "12. Buy" gives 2, while "1234. Buy" has too many numerals. A numeral outside the basic
    // plane counts once but takes two units, so the returned length can exceed the count.
    qsizetype end = 0;
    int numerals = 0;
    while (end < line.size()) {
        const bool pair = end + 1 < line.size() && line.at(end).isHighSurrogate() && line.at(end + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(line.at(end), line.at(end + 1)) : line.at(end).unicode();
        if (!QChar::isNumber(c))
            break;
        end += pair ? 2 : 1;
        ++numerals;
    }
    if (numerals < 1 || numerals > 3)
        return std::nullopt;
    const QStringView rest = line.mid(end);
    if (!rest.startsWith(QLatin1String(". ")) && !rest.startsWith(QLatin1String(") ")))
        return std::nullopt;
    return end;
}

// Two spaces make one level, a tab two.
int indentOf(QStringView line)
{
    // A tab and two spaces make a width of 6 and so level 3; a single space rounds down to 0. The
    // clamp keeps the cast to int in range.
    qsizetype width = 0;
    for (const QChar c : line) {
        if (c == QLatin1Char(' '))
            width += 1;
        else if (c == QLatin1Char('\t'))
            width += 4;
        else
            break;
    }
    return int(std::min<qsizetype>(width / 2, INT_MAX));
}

bool isRule(QStringView line)
{
    return line == QLatin1String("---") || line == QLatin1String("***") || line == QLatin1String("___");
}

bool opensListItem(QStringView line)
{
    return line.startsWith(QLatin1String("- ")) || line.startsWith(QLatin1String("* "))
        || line.startsWith(QLatin1String("+ "));
}

// Takes what follows the list sign. The closing space is required, so "- [x]" with no text stays a
// bullet that reads "[x]".
bool opensTask(QStringView rest)
{
    return rest.startsWith(QLatin1String("[ ] ")) || rest.startsWith(QLatin1String("[x] "))
        || rest.startsWith(QLatin1String("[X] "));
}

Span textSpan(Kind kind, qsizetype from, qsizetype to)
{
    Span span;
    span.kind = kind;
    span.from = from;
    span.length = to - from;
    return span;
}

} // namespace

MarkdownBlockReader::MarkdownBlockReader(QString answer) : m_answer(std::move(answer)) {}

std::optional<Span> MarkdownBlockReader::next()
{
    if (m_queued)
        return std::exchange(m_queued, std::nullopt);
    return readBlock();
}

bool MarkdownBlockReader::readLine(qsizetype& from, qsizetype& to)
{
    // The flag, not the position, marks the end: "a\n" gives the line "a" and then an empty one,
    // and an empty answer gives one empty line.
    if (m_ended)
        return false;
    from = m_position;
    const qsizetype end = m_answer.indexOf(QLatin1Char('\n'), m_position);
    if (end < 0) {
        to = m_answer.size();
        m_position = to;
        m_ended = true;
        return true;
    }
    // A carriage return before the line feed belongs to the line break.
    to = end > from && m_answer.at(end - 1) == QLatin1Char('\r') ? end - 1 : end;
    m_position = end + 1;
    return true;
}

std::optional<Span> MarkdownBlockReader::readBlock()
{
    qsizetype from = 0;
    qsizetype to = 0;
    while (readLine(from, to)) {
        qsizetype trimmedFrom = from;
        qsizetype trimmedTo = to;
        while (trimmedFrom < trimmedTo && Trimming::isSpaceOrTab(m_answer.at(trimmedFrom)))
            ++trimmedFrom;
        while (trimmedTo > trimmedFrom && Trimming::isSpaceOrTab(m_answer.at(trimmedTo - 1)))
            --trimmedTo;
        const QStringView trimmed = QStringView(m_answer).sliced(trimmedFrom, trimmedTo - trimmedFrom);
        if (trimmed.startsWith(QLatin1String("```"))) {
            // Flips the state and tells which it was: an opening fence yields nothing yet, a
            // closing one ends the block. Whatever follows the backticks is ignored, and inside
            // code such a line closes too.
            if (!std::exchange(m_inCode, !m_inCode)) {
                m_codeOpening = true;
                continue;
            }
            // An empty fenced block still shows as one empty line.
            Span last = m_codeLine.value_or(textSpan(Kind::code, from, from));
            // With no line between the fences, m_codeOpening is still set, so the one empty span
            // both opens and closes its block.
            last.opens = last.opens || m_codeOpening;
            m_codeOpening = false;
            m_codeLine.reset();
            last.closes = true;
            return emit(last);
        }
        if (m_inCode) {
            Span line = textSpan(Kind::code, from, to);
            line.opens = std::exchange(m_codeOpening, false);
            // Returns the line before and holds this one. For lines "a" and "b" between fences,
            // reading "b" returns "a" with opens set, and the closing fence returns "b" with
            // closes set.
            if (std::optional<Span> before = std::exchange(m_codeLine, line))
                return emit(*before);
            continue;
        }
        if (trimmed.isEmpty()) {
            // Only noted, so several blank lines make one gap. Blank lines inside code never get
            // here, as the branch above takes them.
            m_pendingGap = true;
            continue;
        }
        return emit(lineSpan(from, to, trimmedFrom, trimmedTo));
    }
    if (!m_inCode)
        return std::nullopt;
    // A fence never closed holds the rest of the answer.
    m_inCode = false;
    Span last = m_codeLine.value_or(textSpan(Kind::code, m_answer.size(), m_answer.size()));
    last.opens = last.opens || std::exchange(m_codeOpening, false);
    m_codeLine.reset();
    last.closes = true;
    return emit(last);
}

std::optional<Span> MarkdownBlockReader::emit(const Span& span)
{
    // The flag is cleared even before the first block, so leading blank lines give no gap;
    // trailing ones have no later block to ask for it.
    const bool gap = std::exchange(m_pendingGap, false) && m_emitted;
    m_emitted = true;
    if (!gap)
        return span;
    // The queue is free here, because next() empties it before it reads on.
    m_queued = span;
    return textSpan(Kind::gap, span.from, span.from);
}

Span MarkdownBlockReader::lineSpan(qsizetype from, qsizetype to, qsizetype trimmedFrom, qsizetype trimmedTo) const
{
    const QStringView trimmed = QStringView(m_answer).sliced(trimmedFrom, trimmedTo - trimmedFrom);
    if (const std::optional<int> level = headingLevel(trimmed)) {
        Span span = textSpan(Kind::heading, trimmedFrom + *level + 1, trimmedTo);
        span.level = *level;
        return span;
    }
    if (isRule(trimmed))
        return textSpan(Kind::rule, trimmedFrom, trimmedFrom);
    // Measured on the whole line, since the trimmed one has lost its leading white space.
    const int indent = indentOf(QStringView(m_answer).sliced(from, to - from));
    if (opensListItem(trimmed)) {
        const bool task = opensTask(trimmed.mid(2));
        // In "- [x] Pay" the text starts at 6 and the character at 3 decides whether it is done;
        // in "- Pay" the text starts at 2.
        Span span = textSpan(task ? Kind::task : Kind::bullet, trimmedFrom + (task ? 6 : 2), trimmedTo);
        span.indent = indent;
        span.done = task && trimmed.at(3) != QLatin1Char(' ');
        return span;
    }
    if (const std::optional<qsizetype> numerals = numeralsOfItem(trimmed)) {
        // Skips the numerals and the two characters after them: "12) Go" has its text at 4.
        Span span = textSpan(Kind::numbered, trimmedFrom + *numerals + 2, trimmedTo);
        span.indent = indent;
        span.numberFrom = trimmedFrom;
        span.numberLength = *numerals;
        return span;
    }
    if (trimmed.startsWith(QLatin1Char('>'))) {
        // Only one sign is taken off, so ">> a" is a quote that reads "> a".
        qsizetype quoteFrom = trimmedFrom + 1;
        while (quoteFrom < trimmedTo && Trimming::isSpaceOrTab(m_answer.at(quoteFrom)))
            ++quoteFrom;
        return textSpan(Kind::quote, quoteFrom, trimmedTo);
    }
    return textSpan(Kind::paragraph, trimmedFrom, trimmedTo);
}

} // namespace pm
