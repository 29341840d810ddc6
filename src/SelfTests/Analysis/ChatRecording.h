#pragma once
// A recording the chat sections answer prompts about: an empty audio file in the suite's
// folder with the suite's transcript beside it, the prompt its runs ask and the log they
// share. Owns the log; used on the one thread that runs the section.

#include "Analysis/AnalysisPrompt.h"
#include "SelfTests/Analysis/LoggedLines.h"

#include <QString>

namespace pm {

struct ChatRecording {
    QString audio;
    AnalysisPrompt prompt;
    LoggedLines log;

    // Writes "<folder>/<fileName>" empty and its transcript file holding the text; gives the
    // audio file's path. Throws FileError.
    static QString write(const QString& folder, const QString& fileName, const QString& transcriptText);
};

} // namespace pm
