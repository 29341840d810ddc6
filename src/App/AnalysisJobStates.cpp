/*
 * Updates the published analysis states and emits a key's own signal before the general changed(),
 * both when one entry is set and when recordings move.
 */
#include "App/AnalysisJobStates.h"

#include "App/PublishedValue.h"
#include "App/StateTables.h"

namespace pm {

void AnalysisJobStates::setAnalysis(const AnalysisKey& key, const std::optional<AnalysisState>& state)
{
    if (StateTables::replaceEntry(m_analyses, key, state)) {
        Q_EMIT analysisChanged(key);
        Q_EMIT changed();
    }
}

void AnalysisJobStates::setPromptModelReady(std::optional<bool> ready)
{
    publishValue(*this, m_promptModelReady, ready, &AnalysisJobStates::promptModelReadyChanged);
}

void AnalysisJobStates::followMoves(const MovedPaths& places)
{
    // Only the recording's path is translated; the prompt's id is kept, so answers to different
    // prompts stay apart after a move.
    const auto rekey = [&places](const AnalysisKey& key) {
        return AnalysisKey{places.ofKey(key.recording), key.promptID};
    };
    StateTables::moveEntries(m_analyses, rekey, StateTables::followingDone<AnalysisState>(places),
                             [this](const AnalysisKey& key) {
                                 Q_EMIT analysisChanged(key);
                                 Q_EMIT changed();
                             });
}

size_t qHash(const AnalysisKey& key, size_t seed)
{
    // Covers both fields that equality compares, so equal keys hash alike, as QHash requires.
    return qHashMulti(seed, key.recording, key.promptID);
}

} // namespace pm
