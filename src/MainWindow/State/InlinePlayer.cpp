/*
 * Plays one file at a time and mirrors the player's state into members that signal their changes.
 * play(), seek() and switchTo() all go through load(), which keeps the player of the same file or
 * unloads the old one through stop() and opens the new. While playing, a one-shot countdown runs
 * tick(), which publishes the position and arms the next countdown, until the player is found to
 * have stopped. Paths are standardized before they are compared or stored.
 */
#include "MainWindow/State/InlinePlayer.h"

#include "Foundation/AppError.h"
#include "Foundation/FilePaths.h"
#include "Platform/AudioPlayer/AudioFilePlayer.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Playback that stops this close to the end counts as having reached it.
constexpr double kEndMargin = 0.3;

// Times handed in: within the file, and a time that is no number at all counts as its start.
double clampedTime(double time, double duration)
{
    // NaN and infinities fail isfinite. In a 60 s file, 75 becomes 60, while -2 and infinity
    // become 0.
    if (!std::isfinite(time) || time < 0)
        return 0;
    return std::min(time, duration);
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

InlinePlayer::InlinePlayer(QObject* parent) : InlinePlayer(AudioFilePlayer::opener(), {}, parent) {}

InlinePlayer::InlinePlayer(AudioPlayer::Open open, Countdowns::Start countdowns, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open))
    , m_timer(countdowns ? std::move(countdowns) : Countdowns::timers(this))
{
}

InlinePlayer::~InlinePlayer()
{
    // The countdown's callback captures this, so it is cancelled before the members go.
    stopTimer();
}

AudioPlayer* InlinePlayer::load(const QString& url)
{
    const QString path = FilePaths::standardized(url);
    // The same file is not reopened, so its position and playing state carry over. The returned
    // pointer stays owned by m_player and is good only until the next unload.
    if (m_player && m_url == path)
        return m_player.get();
    // Unloads the old file first, so a failed open leaves nothing loaded. It also clears the error
    // message, so the message of a failure has to be set after it.
    stop();
    try {
        m_player = m_open(path);
    } catch (const AppError& error) {
        //: %1 = the file's name, %2 = the error
        setErrorMessage(tr("Couldn't play “%1”: %2").arg(fileName(path), error.localizedDescription()));
        return nullptr;
    }
    setUrl(path);
    setDuration(m_player->duration());
    setErrorMessage(std::nullopt);
    return m_player.get();
}

void InlinePlayer::play(const QString& url, std::optional<double> from)
{
    AudioPlayer* player = load(url);
    if (!player)
        return;
    if (from) {
        player->setCurrentTime(clampedTime(*from, player->duration()));
        // Publishes the position the player reports after the move, not the one asked for.
        setCurrentTime(player->currentTime());
    }
    if (player->play()) {
        setPlaying(true);
        startTimer();
    } else {
        //: %1 = the file's name
        setErrorMessage(tr("Couldn't play “%1”.").arg(fileName(*m_url)));
    }
}

void InlinePlayer::togglePlayback(const QString& url)
{
    if (m_url == FilePaths::standardized(url) && m_isPlaying)
        pause();
    else
        play(url);
}

void InlinePlayer::pause()
{
    if (m_player)
        m_player->pause();
    setPlaying(false);
    stopTimer();
    // Read again after pausing, because the last published position can be up to a tick old. With
    // nothing loaded it is 0.
    setCurrentTime(m_player ? m_player->currentTime() : 0);
}

void InlinePlayer::seek(double time, const QString& url)
{
    AudioPlayer* player = load(url);
    if (!player)
        return;
    player->setCurrentTime(clampedTime(time, player->duration()));
    setCurrentTime(player->currentTime());
}

void InlinePlayer::switchTo(const QString& url)
{
    if (m_url == FilePaths::standardized(url))
        return;
    // Both are saved before load(), whose stop() resets them. Moving from 42 s to a 30 s track
    // lands at 30.
    const double time = m_currentTime;
    const bool wasPlaying = m_isPlaying;
    AudioPlayer* player = load(url);
    if (!player)
        return;
    player->setCurrentTime(clampedTime(time, player->duration()));
    setCurrentTime(player->currentTime());
    // The file is loaded by now, so this starts from the position just set.
    if (wasPlaying)
        play(url);
}

void InlinePlayer::stop()
{
    stopTimer();
    // Dropped last: a sound output that goes away may turn the event loop, and whatever runs
    // then finds the player already unloaded.
    std::unique_ptr<AudioPlayer> player = std::move(m_player);
    if (player)
        player->stop();
    setUrl(std::nullopt);
    setPlaying(false);
    setCurrentTime(0);
    setDuration(0);
    setErrorMessage(std::nullopt);
    player.reset();
}

void InlinePlayer::setURL(const QString& url)
{
    if (m_player)
        setUrl(FilePaths::standardized(url));
}

QString InlinePlayer::source(const RecordingLibrary::Item& item) const
{
    if (m_url && m_player) {
        const bool ofItem = *m_url == item.url
            || std::any_of(item.tracks.cbegin(), item.tracks.cend(),
                           [&](const RecordingLibrary::Track& track) { return track.url == *m_url; });
        if (ofItem)
            return *m_url;
    }
    return item.url;
}

bool InlinePlayer::isPlaying(const RecordingLibrary::Item& item) const
{
    // When the loaded file isn't the item's, source() gives the item's mix, which differs from
    // m_url, so the answer is false.
    return m_isPlaying && m_url == source(item);
}

void InlinePlayer::startTimer()
{
    m_timer.start(kTickSeconds, [this] { tick(); });
}

void InlinePlayer::stopTimer()
{
    m_timer.cancel();
}

void InlinePlayer::tick()
{
    if (!m_player) {
        stopTimer();
        return;
    }
    // Published before the check below, so the position where playback ended is shown too.
    setCurrentTime(m_player->currentTime());
    if (m_player->isPlaying()) {
        startTimer();
        return;
    }
    setPlaying(false);
    stopTimer();
    const double position = m_player->currentTime();
    // Here the player stopped without pause() or stop(). In a 60 s file, a stop at 59.8 is past
    // 59.7 and rewinds, so the next play starts over; a stop at 40 stays there.
    if (position == 0 || position >= m_player->duration() - kEndMargin) {
        m_player->setCurrentTime(0);
        setCurrentTime(0);
    }
}

void InlinePlayer::setUrl(std::optional<QString> url)
{
    if (url == m_url)
        return;
    m_url = std::move(url);
    Q_EMIT urlChanged();
}

void InlinePlayer::setPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    Q_EMIT isPlayingChanged();
}

void InlinePlayer::setCurrentTime(double time)
{
    // A tick that finds the position unmoved emits nothing.
    if (time == m_currentTime)
        return;
    m_currentTime = time;
    Q_EMIT currentTimeChanged();
}

void InlinePlayer::setDuration(double duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void InlinePlayer::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

} // namespace pm
