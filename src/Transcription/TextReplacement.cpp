/*
 * Builds one regular expression that matches the find text literally, then rebuilds each searched
 * text from the stretches between matches and the replacement. For a transcript the expression is
 * built once and run over the speaker and text of each segment in a copy, so header, footer and
 * times stay as they were. An empty find text or an invalid expression gives no pattern, and the
 * input comes back with a count of 0.
 */
#include "Transcription/TextReplacement.h"

#include <QRegularExpression>

namespace pm::TextReplacement {

namespace {

constexpr QLatin1String kWordCharacter("[\\p{L}\\p{M}\\p{N}\\p{Pc}]");

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == U'_';
}

std::optional<QRegularExpression> expression(const QString& find, bool wholeWords, bool matchCase)
{
    if (find.isEmpty())
        return std::nullopt;
    // escape() writes a NUL as "\\0", which the pattern reads together with the digits after it
    // as one octal number: each piece is escaped on its own and NULs written by their code.
    QStringList pieces = find.split(QChar(QChar::Null));
    for (QString& piece : pieces)
        piece = QRegularExpression::escape(piece);
    QString pattern = pieces.join(QLatin1String("\\x{0}"));
    // An end of the find text gets a boundary only when it is a word character itself: "C++" is
    // found in "C++11" but not in "ABC++".
    if (wholeWords) {
        // Code points, so that a letter stored as a surrogate pair is judged whole.
        const QList<uint> points = find.toUcs4();
        if (isWordCharacter(points.front()))
            pattern.prepend(QLatin1String("(?<!") + kWordCharacter + u')');
        if (isWordCharacter(points.back()))
            pattern.append(QLatin1String("(?!") + kWordCharacter + u')');
    }
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression built(pattern, options);
    if (!built.isValid())
        return std::nullopt;
    return built;
}

// Every match is replaced by the replacement as written: "$1" and "\0" stay literal.
TextResult replacingIn(const std::optional<QRegularExpression>& pattern, const QString& replacement, const QString& text)
{
    if (!pattern)
        return {text, 0};
    QString result;
    // Where the last match ended: replacing "-" in "a-b-c" moves it from 0 to 2 to 4, and the tail
    // "c" is added after the loop.
    qsizetype copied = 0;
    int count = 0;
    QRegularExpressionMatchIterator matches = pattern->globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += replacement;
        copied = match.capturedEnd();
        ++count;
    }
    if (count == 0)
        return {text, 0};
    result += QStringView(text).sliced(copied);
    return {result, count};
}

} // namespace

TranscriptResult replacing(const QString& find, const QString& replacement, const Transcript& transcript,
                           bool wholeWords, bool matchCase)
{
    const std::optional<QRegularExpression> pattern = expression(find, wholeWords, matchCase);
    TranscriptResult result{transcript, 0};
    for (Transcript::Segment& segment : result.transcript.segments) {
        if (segment.speaker) {
            const TextResult name = replacingIn(pattern, replacement, *segment.speaker);
            if (name.count > 0) {
                // The replacement may bring in a colon, and ": " would end the label early when
                // the written file is read again. A name cleaned to nothing drops the speaker, yet
                // its matches still count.
                const QString cleaned = Transcript::cleanSpeakerName(name.text);
                segment.speaker = cleaned.isEmpty() ? std::nullopt : std::optional<QString>(cleaned);
                result.count += name.count;
            }
        }
        const TextResult text = replacingIn(pattern, replacement, segment.text);
        segment.text = text.text;
        result.count += text.count;
    }
    return result;
}

TextResult replacing(const QString& find, const QString& replacement, const QString& text, bool wholeWords,
                     bool matchCase)
{
    return replacingIn(expression(find, wholeWords, matchCase), replacement, text);
}

} // namespace pm::TextReplacement
