#pragma once
// An answer as the rows MarkdownView lays out one by one: the text of each block, and each line
// of code, in pieces of at most kFoldLength characters (a line of megabytes takes the text
// layout minutes), each row with what it shows: a list item's marker and a tab before its
// text, the text with its inline marks read, code as it is. The view's text is what the rows
// show, a line break after every block and every line of code. Rows come in batches while the
// answer is read. A plain value over a shared answer; one thread at a time while rows are
// added, any number at once after.

#include "MainWindow/Answers/MarkdownView.h"
#include "UI/InlineMarkdown.h"

#include <QList>
#include <QString>
#include <deque>
#include <vector>

namespace pm {

class MarkdownRows {
public:
    using Kind = MarkdownView::Block::Kind;

    // 16 bytes: a huge answer has millions of rows.
    struct Row {
        // Where its text starts in the answer, and its characters there.
        quint64 source : 40 = 0;
        quint64 length : 13 = 0;
        quint64 kindValue : 4 = 0;
        quint64 level : 3 = 0;
        // Whether it opens its block (a list item's marker, the space above), ends it (the space
        // below), or ends a line of the view's text.
        quint64 first : 1 = 0;
        quint64 last : 1 = 0;
        quint64 endsLine : 1 = 0;
        quint64 done : 1 = 0;
        // The characters it shows, without its line break.
        quint16 shown = 0;
        // A list item's level, as far as a row is ever drawn deeper.
        quint16 indent = 0;
        // A numbered item's numerals, just before its text and the ". " or ") " after them.
        quint8 numberLength = 0;

        Kind kind() const { return Kind(kindValue); }
        // The characters of the view's text it takes: what it shows and its line break.
        qsizetype extent() const { return shown + (endsLine ? 1 : 0); }
    };

    explicit MarkdownRows(QString answer);

    const QString& answer() const { return m_answer; }
    // Rows that follow the last ones.
    void append(const std::vector<Row>& rows);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    const Row& row(qsizetype row) const { return m_rows[size_t(row)]; }
    // The characters of the view's text the rows made so far show.
    qsizetype length() const { return m_length; }
    // Where the row's text starts in the view's text, and where the next row's starts.
    qsizetype rowStart(qsizetype row) const;
    qsizetype rowEnd(qsizetype row) const { return rowStart(row) + this->row(row).extent(); }
    // The row showing the character at the location; the last row past the end.
    qsizetype rowAt(qsizetype location) const;

    // What a row shows, without its line break, run by run; its length, to measure a row by.
    static QList<InlineMarkdown::Run> runs(const Row& row, const QString& answer);
    static qsizetype shownLength(const Row& row, const QString& answer);
    // The marker and the tab before a list item's text.
    static QString marker(const Row& row, const QString& answer);
    QList<InlineMarkdown::Run> runs(qsizetype row) const { return runs(this->row(row), m_answer); }
    QString rowText(qsizetype row) const;
    // The view's text from one location to another, line breaks included.
    QString text(qsizetype from, qsizetype to) const;

private:
    QString m_answer;
    // Where every kStartsEvery-th row starts: a row's start is a few additions from there.
    static constexpr qsizetype kStartsEvery = 64;

    std::deque<Row> m_rows;
    std::vector<qsizetype> m_starts;
    qsizetype m_length = 0;
};

} // namespace pm
