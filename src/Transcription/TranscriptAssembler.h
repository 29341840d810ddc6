#pragma once
// Turns the speech engine's answers for a recording's slices into the lines of one transcript:
// places each answer's words, joins overlapping slices, labels the user's own lines, numbers the
// other speakers and builds the lines. Holds only its settings; pure value code on any thread.

#include "Transcription/AudioSlice.h"
#include "Transcription/OwnVoice.h"
#include "Transcription/OwnVoiceReport.h"
#include "Transcription/PlacedWord.h"
#include "Transcription/SliceTranscription.h"
#include "Transcription/SpeakerLinker.h"
#include "Transcription/Transcript.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace pm {

struct TranscriptAssembler {
    struct Part {
        AudioSlice slice;
        SliceTranscription transcription; // times from slice.audioStart
    };

    struct Result {
        QList<Transcript::Segment> segments;
        std::optional<SpeakerLinker::Report> linking; // only when the slices were joined
        std::optional<OwnVoiceReport> ownVoice;       // only when an own voice was given
    };

    struct Labeled {
        QList<PlacedWord> words;
        OwnVoiceReport report;
        QSet<QString> names; // the names given, kept by namingSpeakers
    };

    bool diarization = false;    // the engine's speaker labels stay and are linked across slices
    bool wordTimestamps = false; // the slices overlap and are joined by their word times
    double overlap = 0;          // seconds of audio each later slice repeats before its start
    std::optional<OwnVoice> ownVoice;

    // The parts in time order, consecutive slices of one plan; never fails.
    Result assemble(const QList<Part>& parts) const;

    // The placed words of one answer already in recording time.
    static QList<PlacedWord> place(const SliceTranscription& transcription, int part);

    static Labeled labelingOwnVoice(const QList<PlacedWord>& words, const OwnVoice& ownVoice, bool linked);
    // Every label not kept becomes "Speaker 1", "Speaker 2" … in order of first appearance.
    static QList<PlacedWord> namingSpeakers(const QList<PlacedWord>& words, const QSet<QString>& keeping);

private:
    static Labeled labelingSpeakers(QList<PlacedWord> words, const QList<qsizetype>& timed, const MicrophoneActivity& activity,
                                    const QString& name, bool linked, OwnVoiceReport report);
    static Labeled labelingTimes(QList<PlacedWord> words, const MicrophoneActivity& activity, const QString& name,
                                 OwnVoiceReport report);
};

} // namespace pm
