#include "Foundation/TextFolding.h"

#include "Foundation/Graphemes.h"

#include <QHash>

namespace pm {

namespace {

QString withoutNonSpacingMarks(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept;
}

QString withNarrowWidths(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QChar::Decomposition tag = QChar::decompositionTag(c);
        if (tag == QChar::Wide || tag == QChar::Narrow)
            result.append(QChar::decomposition(c));
        else
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

// Folding whole clusters keeps composition (NFC) from crossing a map boundary.
QString foldCluster(QStringView cluster)
{
    // Widths first: a half-width voiced mark becomes the combining mark that the next step
    // drops, so "ｶﾞ" folds as "ガ" does.
    const QString decomposed = withNarrowWidths(cluster).normalized(QString::NormalizationForm_D);
    // Qt folds case one character to one; upper-casing first gives the full folding
    // ("ß" and "SS" both fold to "ss").
    const QString folded = withoutNonSpacingMarks(decomposed).toUpper().toCaseFolded();
    return folded.normalized(QString::NormalizationForm_C);
}

} // namespace

TextFolding::TextFolding(QStringView original)
    : m_originalLength(original.size())
{
    const QList<qsizetype> bounds = Graphemes::boundaries(original);
    m_folded.reserve(original.size());
    m_starts.reserve(size_t(original.size()));
    m_ends.reserve(size_t(original.size()));
    // A cluster of one code unit folds the same wherever it stands: a long text repeats few of
    // them, so each is folded once.
    QHash<char16_t, QString> singles;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const qsizetype start = bounds[i];
        const qsizetype end = bounds[i + 1];
        if (const char16_t unit = original[start].unicode(); end - start == 1 && unit < 0x80) {
            m_folded.append(QChar(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit));
            m_starts.push_back(start);
            m_ends.push_back(end);
            continue;
        }
        const QStringView cluster = original.sliced(start, end - start);
        QString piece;
        if (cluster.size() == 1) {
            auto known = singles.constFind(cluster[0].unicode());
            if (known == singles.cend())
                known = singles.insert(cluster[0].unicode(), foldCluster(cluster));
            piece = *known;
        } else {
            piece = foldCluster(cluster);
        }
        m_folded.append(piece);
        for (qsizetype k = 0; k < piece.size(); ++k) {
            m_starts.push_back(start);
            m_ends.push_back(end);
        }
    }
}

TextFolding::Range TextFolding::originalRange(qsizetype from, qsizetype length) const
{
    from = std::clamp<qsizetype>(from, 0, m_folded.size());
    length = std::clamp<qsizetype>(length, 0, m_folded.size() - from);
    const qsizetype start = from < qsizetype(m_starts.size()) ? m_starts[size_t(from)] : m_originalLength;
    if (length == 0)
        return {start, start};
    return {start, m_ends[size_t(from + length - 1)]};
}

std::optional<TextFolding::Range> TextFolding::find(QStringView needle, qsizetype from) const
{
    const QString foldedNeedle = fold(needle);
    if (foldedNeedle.isEmpty())
        return std::nullopt;
    const qsizetype at = m_folded.indexOf(foldedNeedle, from);
    if (at < 0)
        return std::nullopt;
    return originalRange(at, foldedNeedle.size());
}

QList<TextFolding::Range> TextFolding::findAll(QStringView needle) const
{
    QList<Range> ranges;
    const QString foldedNeedle = fold(needle);
    if (foldedNeedle.isEmpty())
        return ranges;
    for (qsizetype at = m_folded.indexOf(foldedNeedle); at >= 0;
         at = m_folded.indexOf(foldedNeedle, at + foldedNeedle.size()))
        ranges.append(originalRange(at, foldedNeedle.size()));
    return ranges;
}

QString TextFolding::fold(QStringView text)
{
    return TextFolding(text).folded();
}

bool TextFolding::contains(QStringView text, QStringView needle)
{
    const QString foldedNeedle = fold(needle);
    return !foldedNeedle.isEmpty() && fold(text).contains(foldedNeedle);
}

} // namespace pm
