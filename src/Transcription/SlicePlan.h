#pragma once
// The schedule of one transcription's slices: which stretches of the recording exist as
// pieces, which wait to be sent, which are with the engine and which have their answer.
// Re-planned while the transcription runs: cut shorter when a provider refuses a slice as too
// long, no longer overlapping when an answer has no word times. A value kept and changed by
// the one thread that runs the transcription's slice loop.

#include "Transcription/AudioSlice.h"
#include "Transcription/SliceTranscription.h"
#include "Transcription/TranscriptAssembler.h"

#include <QList>
#include <optional>

namespace pm {

class SlicePlan {
public:
    struct State {
        enum class Kind { done, waiting, sent };

        Kind kind = Kind::waiting;
        SliceTranscription transcription;  // done only

        static State done(SliceTranscription transcription) { return {Kind::done, std::move(transcription)}; }
        static State waiting() { return {Kind::waiting, {}}; }
        static State sent() { return {Kind::sent, {}}; }

        bool operator==(const State&) const = default;
    };

    struct Piece {
        int id = 0;
        // audioStart lies `overlap` before start, never before 0; it equals start for the
        // recording's first piece and for pieces reset after the overlap was dropped.
        AudioSlice slice;
        State state;

        bool operator==(const Piece&) const = default;
    };

    // No cut goes below this span.
    static constexpr double kShortestSpan = 15;

    // Needs a finite, positive duration and a positive longest span.
    SlicePlan(double duration, double longestSpan, double overlap);

    double duration() const { return m_duration; }
    double overlap() const { return m_overlap; }
    double longestSpan() const { return m_longestSpan; }
    const QList<Piece>& pieces() const { return m_pieces; }
    int nextID() const { return m_nextID; }

    // The first waiting piece, marked sent (the copy too); none when no piece waits.
    std::optional<Piece> next();
    // The piece was refused as too long: it and the waiting pieces after it are planned with
    // a shorter span. False, with nothing changed, for an unknown id or a span under 15 s.
    bool cutShorter(int id);
    // Pieces stop re-including the end of the previous one; answers given with a lead-in
    // are thrown away and their pieces sent again from their own start.
    void dropOverlap();
    // Stores the answer. False for an unknown id, or when the piece was sent with a lead-in
    // that has since been dropped: the answer is thrown away and the piece waits again.
    bool finish(int id, const SliceTranscription& transcription);

    int doneCount() const;
    // Every done piece's slice and answer, in recording order.
    QList<TranscriptAssembler::Part> parts() const;

private:
    QList<Piece> planning(double from, double to, double audioStart);
    qsizetype indexOf(int id) const;

    double m_duration;
    double m_overlap;
    double m_longestSpan;
    QList<Piece> m_pieces;
    int m_nextID = 1;
};

} // namespace pm
