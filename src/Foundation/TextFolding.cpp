#include "Foundation/TextFolding.h"

#include "Foundation/Graphemes.h"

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
    if (cluster.size() == 1 && cluster[0].unicode() < 0x80)
        return QString(cluster[0].toLower());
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
    m_starts.reserve(original.size());
    m_ends.reserve(original.size());
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QString piece = foldCluster(original.sliced(bounds[i], bounds[i + 1] - bounds[i]));
        m_folded.append(piece);
        for (qsizetype k = 0; k < piece.size(); ++k) {
            m_starts.append(bounds[i]);
            m_ends.append(bounds[i + 1]);
        }
    }
}

TextFolding::Range TextFolding::originalRange(qsizetype from, qsizetype length) const
{
    from = std::clamp<qsizetype>(from, 0, m_folded.size());
    length = std::clamp<qsizetype>(length, 0, m_folded.size() - from);
    const qsizetype start = from < m_starts.size() ? m_starts[from] : m_originalLength;
    if (length == 0)
        return {start, start};
    return {start, m_ends[from + length - 1]};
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
