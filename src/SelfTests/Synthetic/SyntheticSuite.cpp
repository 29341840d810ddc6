/*
 * Runs nine checks one after another and folds their statuses into a single one.
 */
#include "SelfTests/Synthetic/SyntheticSuite.h"

#include "SelfTests/Synthetic/DetectionChecks.h"
#include "SelfTests/Synthetic/RecordingChecks.h"
#include "SelfTests/Synthetic/SubtitleChecks.h"
#include "SelfTests/Synthetic/TextReplacementChecks.h"
#include "SelfTests/Synthetic/TranscriptChecks.h"
#include "SelfTests/Synthetic/TranscriptEditChecks.h"

#include <functional>

namespace pm::SyntheticSuite {

int runSyntheticChecks(const QStringList&)
{
    const std::function<int()> checks[] = {
        &DetectionChecks::checkTabRecognition,
        &DetectionChecks::checkCalendarMatching,
        &TranscriptChecks::checkTranscriptFormat,
        &TranscriptEditChecks::checkTranscriptEdits,
        &TextReplacementChecks::checkTextReplacement,
        &SubtitleChecks::checkSubtitles,
        &RecordingChecks::checkActivityDetection,
        &RecordingChecks::checkMicrophoneSwitch,
        &RecordingChecks::runSynthetic,
    };
    int status = 0;
    // The compound assignment has no short circuit, so a check that returns a failure doesn't keep
    // the later ones from running. Zero means success throughout: statuses 0, 1 and 0 combine to
    // 1.
    for (const std::function<int()>& check : checks)
        status |= check();
    return status;
}

} // namespace pm::SyntheticSuite
