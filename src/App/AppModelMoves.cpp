#include "App/AppModel.h"

#include "App/AnalysisJobs.h"
#include "App/TranscriptionJobs.h"
#include "Foundation/FilePaths.h"
#include "Library/MovedPaths.h"

namespace pm {

namespace {

// Moves the table's entries to their new keys with what they hold followed, publishing each
// key that changed. An entry that stays keeps its key against one moved onto it; among moved
// ones the first met wins. `follow` gives none for a value that stays as it is.
template <typename Key, typename Value, typename Rekey, typename Follow, typename Publish>
void followMoves(QHash<Key, Value>& table, Rekey rekey, Follow follow, Publish publish)
{
    struct Change {
        Key from;
        Key to;
        Value value;
    };
    QList<Change> changes;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        Key to = rekey(it.key());
        std::optional<Value> followed = follow(it.value());
        if (followed || to != it.key())
            changes.append({it.key(), std::move(to), followed ? std::move(*followed) : it.value()});
    }
    for (const Change& change : changes)
        table.remove(change.from);
    for (const Change& change : changes) {
        if (!table.contains(change.to))
            table.insert(change.to, change.value);
    }
    for (const Change& change : changes) {
        publish(change.from);
        if (change.to != change.from)
            publish(change.to);
    }
}

// A done state's file moves with the recording's files; the other states hold no file. The
// model keeps its files' paths standardized, as its keys.
template <typename State>
auto followingDone(const MovedPaths& places)
{
    return [&places](const State& state) -> std::optional<State> {
        if (state.kind != State::Kind::done)
            return std::nullopt;
        QString moved = places.ofKey(state.url);
        if (moved == state.url)
            return std::nullopt;
        State followed = state;
        followed.url = std::move(moved);
        return followed;
    };
}

} // namespace

void AppModel::filesMoved(const QList<RecordingFiles::Move>& moves)
{
    const MovedPaths places(moves);
    if (state().kind == RecorderState::Kind::saved && places.moved(state().url))
        m_status.setState(RecorderState::saved(places.of(state().url)));

    const auto rekeyRecording = [&places](const QString& key) { return places.ofKey(key); };
    const auto rekeyAnalysis = [&places](const AnalysisKey& key) {
        return AnalysisKey{places.ofKey(key.recording), key.promptID};
    };

    followMoves(m_transcriptions, rekeyRecording, followingDone<TranscriptionState>(places),
                [this](const QString& key) {
                    Q_EMIT transcriptionChanged(key);
                    Q_EMIT changed();
                });
    followMoves(m_analyses, rekeyAnalysis, followingDone<AnalysisState>(places), [this](const AnalysisKey& key) {
        Q_EMIT analysisChanged(key);
        Q_EMIT changed();
    });

    m_transcriptionJobs->followMoves(places);
    m_analysisJobs->followMoves(places);
}

void AppModel::recordingTrashed(const QString& audioURL)
{
    if (state().kind == RecorderState::Kind::saved
        && FilePaths::standardized(state().url) == FilePaths::standardized(audioURL))
        dismissResult();
}

} // namespace pm
