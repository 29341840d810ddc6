#pragma once
// The caret, the selection and the focused link of a read-only text that its view draws itself:
// what each of the platform's text-navigation keys does to them. Positions count the text's
// characters; where a character, a word, a line or a page ends, and where the links are, is
// asked of the view's layout, so that the model knows nothing of rows. A plain value; main thread.

#include <QtGlobal>
#include <algorithm>
#include <optional>

class QKeyEvent;

namespace pm {

class TextCaret {
public:
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;
        bool operator==(const Range&) const = default;
    };

    // What the moves ask of the text's layout. Horizontal places are in the layout's units.
    class Layout {
    public:
        virtual ~Layout() = default;
        virtual qsizetype length() const = 0;
        // The caret position after or before the position, by a character or by a word.
        virtual qsizetype step(qsizetype from, bool forward, bool words) = 0;
        // The start or the end of the line on screen that holds the position.
        virtual qsizetype lineEdge(qsizetype from, bool end) = 0;
        virtual double place(qsizetype position) = 0;
        // The position nearest to the place on the line on screen below or above, or a page away;
        // the text's end or start past the last or the first line.
        virtual qsizetype lineAway(qsizetype from, double place, bool down) = 0;
        virtual qsizetype pageAway(qsizetype from, double place, bool down) = 0;
        // The first link that starts at or after the position, or the last that starts before it.
        virtual std::optional<Range> link(qsizetype from, bool forward) = 0;
    };

    enum class Unit { character, word, line, page, lineEdge, document };
    struct Move {
        Unit unit = Unit::character;
        bool forward = true;
        // Moves the selection's moving end only.
        bool extend = false;
        bool operator==(const Move&) const = default;
    };

    // The move a key stands for: the platform's text-navigation keys, with Shift to select.
    static std::optional<Move> move(const QKeyEvent& event);

    qsizetype anchor() const { return m_anchor; }
    qsizetype position() const { return m_position; }
    qsizetype selectionStart() const { return std::min(m_anchor, m_position); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_position); }
    bool hasSelection() const { return m_anchor != m_position; }
    const std::optional<Range>& link() const { return m_link; }

    // Sets both ends; no link keeps the focus.
    void select(qsizetype anchor, qsizetype position);
    void apply(const Move& move, Layout& layout);
    // Focuses the next or the previous link from the focused one, or else from the caret, and
    // puts the caret at its start; without one the focus leaves the links: whether it found one.
    bool focusLink(bool forward, Layout& layout);

private:
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    // The place a line or page move started from, kept through the moves that follow it.
    std::optional<double> m_goal;
    std::optional<Range> m_link;
};

} // namespace pm
