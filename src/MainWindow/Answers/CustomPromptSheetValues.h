#pragma once
// What the custom prompt's sheet shows, computed from the question in the settings and whether
// an answer to it is being written for the recording: the warning or the note about where the
// answer goes, and whether "Ask" can be used. Plain value; main thread.

#include <QString>

namespace pm {

struct CustomPromptSheetValues {
    // Shows the warning in place of the note.
    bool answerRunning = false;
    // The sentence under the model: why asking waits, or where the answer goes.
    QString note;
    bool canAsk = false;
    bool operator==(const CustomPromptSheetValues&) const = default;
};

} // namespace pm
