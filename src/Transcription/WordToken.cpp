/*
 * Splits text at white space and cuts a token into lead, core and trail. The constructor tests
 * whole text characters, not single units, so a cut falls between characters. Only join builds a
 * new string; the rest hands out views.
 */
#include "Transcription/WordToken.h"

#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"

namespace pm {

namespace {

// A surrogate pair is read whole: letters beyond the first plane are no letters unit by unit.
char32_t firstCodePoint(QStringView text)
{
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

} // namespace

WordToken::WordToken(QStringView token)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(token);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        if (isLetterOrNumber(token.sliced(bounds[i], bounds[i + 1] - bounds[i]))) {
            if (first < 0)
                first = bounds[i];
            // Moves on with every hit, so punctuation inside stays in the core: "(don't)." gives
            // "(", "don't" and ").".
            last = bounds[i + 1];
        }
    }
    if (first < 0) {
        // Without a letter or number the whole token is lead; core and trail are empty views at
        // its end.
        lead = token;
        core = token.sliced(token.size());
        trail = core;
        return;
    }
    lead = token.first(first);
    core = token.sliced(first, last - first);
    trail = token.sliced(last);
}

QList<QStringView> WordToken::split(QStringView text)
{
    QList<QStringView> tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The extra round at text.size() closes a last token that no white space follows.
        const bool space = i == text.size() || Trimming::isWhiteSpace(text[i]);
        if (space && start >= 0) {
            tokens.append(text.sliced(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return tokens;
}

QString WordToken::join(const QList<QStringView>& tokens)
{
    QString joined;
    for (const QStringView token : tokens) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += token;
    }
    return joined;
}

bool WordToken::hasLetter() const
{
    // Steps by unit: the second half of a pair, read alone, is no letter and can't give a false
    // hit.
    for (qsizetype i = 0; i < core.size(); ++i) {
        if (QChar::isLetter(firstCodePoint(core.sliced(i))))
            return true;
    }
    return false;
}

bool WordToken::isLetterOrNumber(QStringView character)
{
    return !character.isEmpty() && QChar::isLetterOrNumber(firstCodePoint(character));
}

} // namespace pm
