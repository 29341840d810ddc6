#pragma once
// Case-, accent- and width-insensitive matching: the text folded (full/half-width forms
// folded, NFD, non-spacing marks dropped, case-folded, NFC) with a map back to the
// original positions. Owns the folded copy; any thread.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace pm {

class TextFolding {
public:
    // A span of the original text, in UTF-16 code units: [start, end).
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Range&) const = default;
    };

    explicit TextFolding(QStringView original);

    const QString& folded() const { return m_folded; }

    // The original span behind folded[from, from + length): whole clusters of the
    // original, so a match inside the folding of "ß" covers the whole "ß".
    Range originalRange(qsizetype from, qsizetype length) const;

    // The first occurrence of the needle (folded here) at or after the folded position,
    // as a range of the original text.
    std::optional<Range> find(QStringView needle, qsizetype from = 0) const;
    // Every non-overlapping occurrence, left to right.
    QList<Range> findAll(QStringView needle) const;

    static QString fold(QStringView text);
    static bool contains(QStringView text, QStringView needle);

private:
    QString m_folded;
    // A long text makes millions of these; std::vector appends them the fastest.
    std::vector<qsizetype> m_starts;  // per folded code unit: start of its original cluster
    std::vector<qsizetype> m_ends;    // per folded code unit: end of its original cluster
    qsizetype m_originalLength = 0;
};

} // namespace pm
