#pragma once
// One interaction of Gemini's Interactions API as read from an answer: its id and status
// while it runs, and once it has ended, the slice's text and timed words or the failure
// it reports. Lenient about what is missing, strict about the kind of what is present.
// A plain value; any thread.

#include "Transcription/SliceTranscription.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace pm {

struct GeminiInteraction {
    struct Annotation {
        std::optional<QString> type;  // "word_info" for a word
        std::optional<QString> text;
        std::optional<QString> speaker;
        std::optional<double> startOffset;  // seconds from the slice's start; "0.100s" or 0.1
        std::optional<double> endOffset;

        bool operator==(const Annotation&) const = default;
    };
    struct Content {
        std::optional<QString> type;  // "text" for text
        std::optional<QString> text;
        std::optional<QList<Annotation>> annotations;

        bool operator==(const Content&) const = default;
    };
    struct Step {
        std::optional<QString> type;  // "model_output" holds the answer
        std::optional<QList<Content>> content;

        bool operator==(const Step&) const = default;
    };
    struct Problem {
        std::optional<QString> message;

        bool operator==(const Problem&) const = default;
    };

    std::optional<QString> id;
    std::optional<QString> status;
    std::optional<QList<Step>> steps;
    std::optional<QList<Content>> outputs;  // where older answers put the result
    std::optional<QList<Problem>> errors;

    // Reads one answer body; snake_case and camelCase keys alike. Throws TranscriptionError
    // (an unexpected answer) when the body isn't a JSON object or a member has the wrong kind.
    static GeminiInteraction decode(const QByteArray& data);

    // "in_progress" or "queued": Gemini is still at work.
    bool isRunning() const;
    // "incomplete" or "budget_exceeded": ended with only part of the transcript.
    bool isIncomplete() const;

    // The slice's answer from an ended interaction; throws TranscriptionError for a failed,
    // cancelled or waiting interaction, and for one that holds no text at all.
    SliceTranscription transcription() const;

    bool operator==(const GeminiInteraction&) const = default;
};

} // namespace pm
