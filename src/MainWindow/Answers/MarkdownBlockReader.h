#pragma once
// The line parser of MarkdownView, reading an answer a block at a time: each block as where its
// text stands in the answer, so that nothing of a huge answer is copied to cut it. Code comes a
// line at a time, its first and last lines marked. Gaps come only between two other blocks.
// A plain value over a shared answer; one thread at a time.

#include "MainWindow/Answers/MarkdownView.h"

#include <QString>
#include <optional>

namespace pm {

class MarkdownBlockReader {
public:
    using Kind = MarkdownView::Block::Kind;

    // One block, or one line of a fenced block.
    struct Span {
        Kind kind = Kind::gap;
        int level = 0;
        int indent = 0;
        bool done = false;
        // The numerals of a numbered item (its number without the "."), and the block's text,
        // as stretches of the answer.
        qsizetype numberFrom = 0;
        qsizetype numberLength = 0;
        qsizetype from = 0;
        qsizetype length = 0;
        // Code: whether the line opens its block, and whether it ends it.
        bool opens = false;
        bool closes = false;
    };

    explicit MarkdownBlockReader(QString answer);

    const QString& answer() const { return m_answer; }
    // The next block; none once the answer is read.
    std::optional<Span> next();
    // How far the answer is read.
    qsizetype position() const { return m_position; }

private:
    // The next line's stretch, without its line break; false past the end.
    bool readLine(qsizetype& from, qsizetype& to);
    Span lineSpan(qsizetype from, qsizetype to, qsizetype trimmedFrom, qsizetype trimmedTo) const;
    // Lines read until one gives a block, or the end.
    std::optional<Span> readBlock();
    // The block, preceded by a gap when blank lines stood between it and the last one.
    std::optional<Span> emit(const Span& span);

    QString m_answer;
    qsizetype m_position = 0;
    bool m_ended = false;
    bool m_inCode = false;
    bool m_codeOpening = false;
    // A code line waits for the next line to tell whether it is the last of its block.
    std::optional<Span> m_codeLine;
    bool m_pendingGap = false;
    bool m_emitted = false;
    std::optional<Span> m_queued;
};

} // namespace pm
