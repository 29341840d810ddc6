/*
 * Plays a clip by seeking in the whole file and stopping it from a timer. Each tick compares the
 * player's position with the clip, publishes the progress and arms the next tick, until the clip's
 * end or the player's own stops the chain.
 */
#include "SpeakerNaming/ClipPlayer.h"

#include "Platform/AudioPlayer/AudioFilePlayer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace pm {

QString ClipPlayer::PlaybackError::localizedDescription() const
{
    return QCoreApplication::translate("ClipPlayer", "Playback didn't start.");
}

const char* ClipPlayer::PlaybackError::caseName() const
{
    switch (m_kind) {
    case Kind::couldNotStart:
        return "couldNotStart";
    }
    return "";
}

ClipPlayer::ClipPlayer(QString url, QObject* parent)
    : ClipPlayer(std::move(url), AudioFilePlayer::opener(), {}, parent)
{
}

ClipPlayer::ClipPlayer(QString url, AudioPlayer::Open open, Countdowns::Start countdowns, QObject* parent)
    : QObject(parent)
    , m_url(std::move(url))
    , m_open(std::move(open))
    , m_timer(countdowns ? std::move(countdowns) : Countdowns::timers(this))
{
}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::play(const Clip& clip)
{
    stop();
    if (!m_player)
        m_player = m_open(m_url);
    m_player->setCurrentTime(clip.start);
    // The clip is published and the timer armed only after a successful start, so a throw leaves
    // the idle state set by stop().
    if (!m_player->play())
        throw PlaybackError::couldNotStart();
    setClip(clip);
    armTimer();
}

void ClipPlayer::stop()
{
    m_timer.cancel();
    if (m_player)
        m_player->stop();
    setClip(std::nullopt);
    setProgress(0);
}

void ClipPlayer::update()
{
    if (!m_player || !m_clip) {
        stop();
        return;
    }
    // With a start of 10 and a duration of 4, position 11 gives 1 / 4 = 0.25; from 14 on the clip
    // stops.
    const double elapsed = m_player->currentTime() - m_clip->start;
    if (m_player->isPlaying() && elapsed < m_clip->duration) {
        const double ratio = elapsed / m_clip->duration;
        setProgress(ratio > 0 ? std::min(ratio, 1.0) : 0);  // no number, or before the start: 0
        armTimer();
        return;
    }
    stop();
}

void ClipPlayer::armTimer()
{
    m_timer.start(kTickSeconds, [this] { update(); });
}

void ClipPlayer::setClip(std::optional<Clip> clip)
{
    if (clip == m_clip)
        return;
    m_clip = clip;
    Q_EMIT clipChanged();
}

void ClipPlayer::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

} // namespace pm
