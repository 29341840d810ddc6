#pragma once
// A player for the checks, in place of the sound output: it plays on a clock the check moves by
// hand (FakeAudioPlayers::advance), stops at the file's end, and can be made to refuse to play or
// to stop by itself. Owns its position; main thread.

#include "Platform/AudioPlayer/AudioPlayer.h"

#include <memory>

namespace pm {

struct FakeAudioPlayersState;

class FakeAudioPlayer final : public AudioPlayer {
public:
    FakeAudioPlayer(QString path, double duration, bool refusesToPlay, std::shared_ptr<FakeAudioPlayersState> players);
    ~FakeAudioPlayer() override;

    const QString& path() const { return m_path; }
    // Moves playback on by `seconds`; at the end it stops there.
    void advance(double seconds);
    // Stops playing by itself where it is, as when the sound output goes away.
    void halt() { m_playing = false; }

    double duration() const override { return m_duration; }
    double currentTime() const override { return m_time; }
    void setCurrentTime(double seconds) override;
    bool play() override;
    void pause() override { m_playing = false; }
    void stop() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }

private:
    QString m_path;
    double m_duration;
    bool m_refusesToPlay;
    std::shared_ptr<FakeAudioPlayersState> m_players;
    double m_time = 0;
    bool m_playing = false;
};

} // namespace pm
