/*
 * Splits text into clusters in one of two ways: text wholly below U+0300 is measured by scanning
 * its code units, while a single higher unit sends the whole text to Qt's boundary finder. Both
 * ways give the same kind of list, 0 first and the text's length last, so n clusters have n + 1
 * entries. The count and the cut of a prefix rest on that.
 */
#include "Foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace pm::Graphemes {

namespace {

// Below U+0300 every code unit is a cluster of its own, except CR LF which is one.
bool isSimple(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300)
            return false;
    }
    return true;
}

qsizetype crlfPairs(QStringView text)
{
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r')
            ++pairs;
    }
    return pairs;
}

} // namespace

qsizetype count(QStringView text)
{
    if (isSimple(text))
        return text.size() - crlfPairs(text);
    return boundaries(text).size() - 1;
}

QStringView prefix(QStringView text, qsizetype clusters)
{
    if (clusters <= 0)
        return text.first(0);
    // Without CR LF a cluster is one code unit, so the cut is the number itself; with one, the
    // offsets are needed.
    if (isSimple(text) && crlfPairs(text) == 0)
        return text.first(std::min(clusters, text.size()));
    const QList<qsizetype> starts = boundaries(text);
    if (clusters >= starts.size() - 1)
        return text;
    return text.first(starts[clusters]);
}

QList<qsizetype> boundaries(QStringView text)
{
    QList<qsizetype> result;
    if (isSimple(text)) {
        // Written in place: a long text has a million of them.
        result.resize(text.size() + 1);
        qsizetype* next = result.data();
        *next++ = 0;
        for (qsizetype i = 1; i <= text.size(); ++i) {
            // No cluster begins between CR and LF: "a\r\nb" gives 0, 1, 3, 4.
            if (i == text.size() || text[i] != u'\n' || text[i - 1] != u'\r')
                *next++ = i;
        }
        result.resize(next - result.data());
        return result;
    }
    result.reserve(text.size() + 1);
    result.append(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        result.append(next);
    // The length must close the list exactly once, whether or not the finder reported it.
    if (result.back() != text.size())
        result.append(text.size());
    return result;
}

} // namespace pm::Graphemes
