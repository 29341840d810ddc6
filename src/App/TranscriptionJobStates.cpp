/*
 * Changes the published values through shared helpers, which get the member to change, the new
 * value and what to emit for it.
 */
#include "App/TranscriptionJobStates.h"

#include "App/PublishedValue.h"
#include "App/StateTables.h"

namespace pm {

void TranscriptionJobStates::setTranscription(const QString& recording, const std::optional<TranscriptionState>& state)
{
    // The result decides for both signals: one call emits the two of them or neither.
    if (StateTables::replaceEntry(m_transcriptions, recording, state)) {
        Q_EMIT transcriptionChanged(recording);
        Q_EMIT changed();
    }
}

void TranscriptionJobStates::setCreditTranscriptions(int count)
{
    publishValue(*this, m_creditTranscriptions, count, &TranscriptionJobStates::creditTranscriptionsChanged);
}

void TranscriptionJobStates::followMoves(const MovedPaths& places)
{
    // Both signals go out for each key the helper reports, as in setTranscription().
    StateTables::moveEntries(
        m_transcriptions, [&places](const QString& key) { return places.ofKey(key); },
        StateTables::followingDone<TranscriptionState>(places), [this](const QString& key) {
            Q_EMIT transcriptionChanged(key);
            Q_EMIT changed();
        });
}

} // namespace pm
