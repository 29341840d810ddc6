#include "Transcription/WordToken.h"

#include "Foundation/Graphemes.h"

namespace pm {

WordToken::WordToken(QStringView token)
{
    const QList<qsizetype> bounds = Graphemes::boundaries(token);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        if (isLetterOrNumber(token.sliced(bounds[i], bounds[i + 1] - bounds[i]))) {
            if (first < 0)
                first = bounds[i];
            last = bounds[i + 1];
        }
    }
    if (first < 0) {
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
        const bool space = i == text.size() || text[i].isSpace();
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

bool WordToken::isLetterOrNumber(QStringView character)
{
    if (character.isEmpty())
        return false;
    const char32_t first = character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(character[0], character[1])
        : character[0].unicode();
    return QChar::isLetterOrNumber(first);
}

} // namespace pm
