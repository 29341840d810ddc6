/*
 * Turns a key event into a Move and carries that move out on the anchor and the caret position,
 * with the given Layout working out where each unit ends. A caller gets the move from the key
 * table first and then hands it to apply with its layout. Link focus is separate state: a move or
 * a new selection clears it, while finding a link collapses the selection onto the link's start.
 */
#include "MainWindow/Transcript/TextCaret.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>

namespace pm {

namespace {

struct CaretKey {
    QKeySequence::StandardKey key;
    TextCaret::Move move;
};

using Unit = TextCaret::Unit;

constexpr CaretKey kCaretKeys[] = {
    {QKeySequence::MoveToNextChar, {Unit::character, true, false}},
    {QKeySequence::MoveToPreviousChar, {Unit::character, false, false}},
    {QKeySequence::SelectNextChar, {Unit::character, true, true}},
    {QKeySequence::SelectPreviousChar, {Unit::character, false, true}},
    {QKeySequence::MoveToNextWord, {Unit::word, true, false}},
    {QKeySequence::MoveToPreviousWord, {Unit::word, false, false}},
    {QKeySequence::SelectNextWord, {Unit::word, true, true}},
    {QKeySequence::SelectPreviousWord, {Unit::word, false, true}},
    {QKeySequence::MoveToNextLine, {Unit::line, true, false}},
    {QKeySequence::MoveToPreviousLine, {Unit::line, false, false}},
    {QKeySequence::SelectNextLine, {Unit::line, true, true}},
    {QKeySequence::SelectPreviousLine, {Unit::line, false, true}},
    {QKeySequence::MoveToNextPage, {Unit::page, true, false}},
    {QKeySequence::MoveToPreviousPage, {Unit::page, false, false}},
    {QKeySequence::SelectNextPage, {Unit::page, true, true}},
    {QKeySequence::SelectPreviousPage, {Unit::page, false, true}},
    {QKeySequence::MoveToEndOfLine, {Unit::lineEdge, true, false}},
    {QKeySequence::MoveToStartOfLine, {Unit::lineEdge, false, false}},
    {QKeySequence::SelectEndOfLine, {Unit::lineEdge, true, true}},
    {QKeySequence::SelectStartOfLine, {Unit::lineEdge, false, true}},
    {QKeySequence::MoveToEndOfDocument, {Unit::document, true, false}},
    {QKeySequence::MoveToStartOfDocument, {Unit::document, false, false}},
    {QKeySequence::SelectEndOfDocument, {Unit::document, true, true}},
    {QKeySequence::SelectStartOfDocument, {Unit::document, false, true}},
};

} // namespace

std::optional<TextCaret::Move> TextCaret::move(const QKeyEvent& event)
{
    // The first entry that matches wins, and nullopt means the key is no caret key. Which physical
    // keys match is the platform's choice, through QKeyEvent::matches.
    for (const CaretKey& caretKey : kCaretKeys)
        if (event.matches(caretKey.key))
            return caretKey.move;
    return std::nullopt;
}

void TextCaret::select(qsizetype anchor, qsizetype position)
{
    m_anchor = anchor;
    m_position = position;
    m_goal.reset();
    m_link.reset();
}

void TextCaret::apply(const Move& move, Layout& layout)
{
    // Only line and page moves share a goal, so any other move drops it and the next vertical move
    // measures afresh.
    const bool vertical = move.unit == Unit::line || move.unit == Unit::page;
    if (!vertical)
        m_goal.reset();
    qsizetype to = m_position;
    switch (move.unit) {
    // With anchor 3 and position 8, a plain move forward goes to 8 and one back to 3; neither
    // steps a character further.
    case Unit::character:
        // Without Shift an arrow first leaves the selection at its end in that direction.
        if (!move.extend && hasSelection())
            to = move.forward ? selectionEnd() : selectionStart();
        else
            to = layout.step(m_position, move.forward, false);
        break;
    case Unit::word: to = layout.step(m_position, move.forward, true); break;
    case Unit::line:
    case Unit::page:
        // Measured once per run of vertical moves: after crossing a short line the caret returns
        // to its former horizontal place on the next long one.
        if (!m_goal)
            m_goal = layout.place(m_position);
        to = move.unit == Unit::line ? layout.lineAway(m_position, *m_goal, move.forward)
                                     : layout.pageAway(m_position, *m_goal, move.forward);
        break;
    case Unit::lineEdge: to = layout.lineEdge(m_position, move.forward); break;
    case Unit::document: to = move.forward ? layout.length() : 0; break;
    }
    m_link.reset();
    m_position = std::clamp<qsizetype>(to, 0, layout.length());
    if (!move.extend)
        m_anchor = m_position;
}

bool TextCaret::focusLink(bool forward, Layout& layout)
{
    // The layout's forward search includes a link starting at the given position and its backward
    // search does not. From a focused link at 10 the search therefore starts at 11 forward, or it
    // would find the same link again, and at 10 backward.
    qsizetype from = m_position;
    if (m_link)
        from = forward ? m_link->location + 1 : m_link->location;
    const std::optional<Range> found = layout.link(from, forward);
    m_goal.reset();
    m_link = found;
    if (found)
        m_anchor = m_position = found->location;
    return found.has_value();
}

} // namespace pm
