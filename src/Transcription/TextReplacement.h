#pragma once
// Find and replace across a recording's text files: the find text and the replacement
// are taken literally, with whole-word and match-case choices; in a transcript only
// speaker names and what was said are searched. Stateless; any thread.

#include "Transcription/Transcript.h"

namespace pm {

namespace TextReplacement {

struct TranscriptResult {
    Transcript transcript;
    int count = 0;
};

struct TextResult {
    QString text;
    int count = 0;
};

TranscriptResult replacing(const QString& find, const QString& replacement, const Transcript& transcript,
                           bool wholeWords, bool matchCase);
TextResult replacing(const QString& find, const QString& replacement, const QString& text, bool wholeWords,
                     bool matchCase);

} // namespace TextReplacement

} // namespace pm
