#include "Platform/AudioPlayer/FakeAudioPlayer.h"

#include "Platform/AudioPlayer/FakeAudioPlayersState.h"

#include <algorithm>

namespace pm {

FakeAudioPlayer::FakeAudioPlayer(QString path, double duration, bool refusesToPlay,
                                 std::shared_ptr<FakeAudioPlayersState> players)
    : m_path(std::move(path)), m_duration(duration), m_refusesToPlay(refusesToPlay), m_players(std::move(players))
{
    m_players->living.append(this);
    m_players->opened.append(m_path);
}

FakeAudioPlayer::~FakeAudioPlayer()
{
    m_players->living.removeOne(this);
}

void FakeAudioPlayer::advance(double seconds)
{
    if (!m_playing)
        return;
    m_time = std::min(m_time + seconds, m_duration);
    if (m_time >= m_duration)
        m_playing = false;
}

void FakeAudioPlayer::setCurrentTime(double seconds)
{
    m_time = std::clamp(seconds, 0.0, m_duration);
}

bool FakeAudioPlayer::play()
{
    m_playing = !m_refusesToPlay;
    return m_playing;
}

} // namespace pm
