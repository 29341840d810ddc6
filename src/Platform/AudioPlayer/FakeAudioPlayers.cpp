#include "Platform/AudioPlayer/FakeAudioPlayers.h"

#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioPlayer/FakeAudioPlayer.h"
#include "Platform/AudioPlayer/FakeAudioPlayersState.h"

namespace pm {

FakeAudioPlayers::FakeAudioPlayers() : m_state(std::make_shared<FakeAudioPlayersState>()) {}

FakeAudioPlayers::~FakeAudioPlayers() = default;

void FakeAudioPlayers::addFile(const QString& path, double duration)
{
    m_state->files.insert(path, {duration, false});
}

void FakeAudioPlayers::addUnplayableFile(const QString& path, double duration)
{
    m_state->files.insert(path, {duration, true});
}

void FakeAudioPlayers::setMissingReason(const QString& reason)
{
    m_state->missingReason = reason;
}

AudioPlayer::Open FakeAudioPlayers::opener() const
{
    return [state = m_state](const QString& path) -> std::unique_ptr<AudioPlayer> {
        const auto file = state->files.constFind(path);
        if (file == state->files.cend())
            throw AudioFileError(state->missingReason);
        return std::make_unique<FakeAudioPlayer>(path, file->duration, file->refusesToPlay, state);
    };
}

QList<FakeAudioPlayer*> FakeAudioPlayers::players() const
{
    return m_state->living;
}

QStringList FakeAudioPlayers::opened() const
{
    return m_state->opened;
}

void FakeAudioPlayers::advance(double seconds)
{
    for (FakeAudioPlayer* player : m_state->living)
        player->advance(seconds);
}

} // namespace pm
