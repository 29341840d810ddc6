#pragma once
// One entry of a slice's answer on its way into the transcript: a word, a passage or a paragraph.
// A plain value; owns nothing.
// Any thread (assembly is pure value code).

#include <QString>
#include <optional>

namespace pm {

struct PlacedWord {
    QString key;   // the word folded for matching; empty for a passage or paragraph
    QString piece; // printed text with the whitespace before it and its punctuation
    std::optional<double> start; // seconds from the recording's start
    std::optional<double> end;
    std::optional<QString> speaker;
    int part = 0; // index of the slice
    bool isParagraph = false;

    bool operator==(const PlacedWord&) const = default;
};

} // namespace pm
