/*
 * Turns a recording's length into an ordered list of pieces and moves each through waiting, sent
 * and done. The caller takes work with next() and reports back with finish(), cutShorter() or
 * dropOverlap(), naming a piece by its id. The constructor and cutShorter() build pieces through
 * planning(), which reads the current span and overlap, so those fields must be set before it
 * runs.
 */
#include "Transcription/SlicePlan.h"

#include "Transcription/AudioSlicer.h"

namespace pm {

SlicePlan::SlicePlan(double duration, double longestSpan, double overlap)
    : m_duration(duration), m_overlap(overlap), m_longestSpan(longestSpan)
{
    m_pieces = planning(0, duration, 0);
}

QList<SlicePlan::Piece> SlicePlan::planning(double from, double to, double audioStart)
{
    QList<Piece> pieces;
    for (const AudioSlice& slice : AudioSlicer::plan(to - from, m_longestSpan, m_overlap)) {
        // The slicer counts from 0, so its times are moved by `from`. The first piece takes the
        // caller's audioStart, which keeps a lead-in that reaches back before `from`.
        const double start = pieces.isEmpty() ? audioStart : slice.audioStart + from;
        // Ids are not reused, so an answer for a piece since replaced finds nothing in indexOf().
        pieces.append({m_nextID++, {slice.start + from, slice.end + from, start}, State::waiting()});
    }
    return pieces;
}

qsizetype SlicePlan::indexOf(int id) const
{
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces[i].id == id)
            return i;
    }
    return -1;
}

std::optional<SlicePlan::Piece> SlicePlan::next()
{
    for (Piece& piece : m_pieces) {
        if (piece.state.kind == State::Kind::waiting) {
            piece.state = State::sent();
            return piece;
        }
    }
    return std::nullopt;
}

bool SlicePlan::cutShorter(int id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    // Copied because the entry is removed below while its times are still needed.
    const Piece old = m_pieces[index];
    const double span = old.slice.end - old.slice.start;
    // A piece planned before an earlier cut is brought to the plan's span, not halved again.
    const double shorter = m_longestSpan < span ? m_longestSpan : span / 2;
    // Tested before the span is stored, so a refusal leaves the plan as it was: 40 s is cut to 20,
    // but 20 would give 10 and is turned down.
    if (shorter < kShortestSpan)
        return false;
    m_longestSpan = shorter;
    const QList<Piece> replacing =
        planning(old.slice.start, old.slice.end, m_overlap > 0 ? old.slice.audioStart : old.slice.start);
    m_pieces.remove(index);
    for (qsizetype i = 0; i < replacing.size(); ++i)
        m_pieces.insert(index + i, replacing[i]);

    // The waiting pieces at the end after the refused one are planned anew; pieces sent or
    // done in between keep their spans.
    qsizetype tail = m_pieces.size();
    while (tail > 0 && m_pieces[tail - 1].state.kind == State::Kind::waiting
           && m_pieces[tail - 1].slice.start >= old.slice.end)
        --tail;
    if (tail < m_pieces.size()) {
        const AudioSlice first = m_pieces[tail].slice;
        m_pieces.resize(tail);
        m_pieces.append(planning(first.start, m_duration, first.audioStart));
    }
    return true;
}

void SlicePlan::dropOverlap()
{
    if (m_overlap <= 0)
        return;
    m_overlap = 0;
    for (Piece& piece : m_pieces) {
        // A piece still with the engine keeps its lead-in for now; finish() resets it when its
        // answer arrives.
        if (piece.slice.start > piece.slice.audioStart && piece.state.kind != State::Kind::sent) {
            piece.slice.audioStart = piece.slice.start;
            piece.state = State::waiting();
        }
    }
}

bool SlicePlan::finish(int id, const SliceTranscription& transcription)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    Piece& piece = m_pieces[index];
    if (m_overlap == 0 && piece.slice.start > piece.slice.audioStart) {
        piece.slice.audioStart = piece.slice.start;
        piece.state = State::waiting();
        return false;
    }
    piece.state = State::done(transcription);
    return true;
}

int SlicePlan::doneCount() const
{
    int done = 0;
    for (const Piece& piece : m_pieces)
        done += piece.state.kind == State::Kind::done ? 1 : 0;
    return done;
}

// No sort is needed, because cutShorter() puts the replacements where the old piece stood.
QList<TranscriptAssembler::Part> SlicePlan::parts() const
{
    QList<TranscriptAssembler::Part> parts;
    for (const Piece& piece : m_pieces) {
        if (piece.state.kind == State::Kind::done)
            parts.append({piece.slice, piece.state.transcription});
    }
    return parts;
}

} // namespace pm
