#pragma once
// The main window's one audio player: it plays a recording's mix or one of its kept tracks
// from a time, pauses, seeks without playing, switches between the mix and a track at the same
// position and stops, and publishes the loaded file, whether it plays, the position (every
// 0.25 s while playing) and length in seconds, and why a file couldn't be played. Owns the
// platform player of the loaded file and the progress countdown. Main thread only.

#include "Foundation/CountdownSlot.h"
#include "Library/RecordingLibrary.h"
#include "Platform/AudioPlayer/AudioPlayer.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace pm {

class InlinePlayer : public QObject {
    Q_OBJECT

public:
    // Plays on the sound output, its progress on single-shot timers.
    explicit InlinePlayer(QObject* parent = nullptr);
    InlinePlayer(AudioPlayer::Open open, Countdowns::Start countdowns, QObject* parent = nullptr);
    ~InlinePlayer() override;

    const std::optional<QString>& url() const { return m_url; }
    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // Loads the file and plays it from `from` (clamped to the file), else from where it is.
    void play(const QString& url, std::optional<double> from = std::nullopt);
    // Pauses when this file plays, else plays it from where it is.
    void togglePlayback(const QString& url);
    void pause();
    // Loads the file and moves to the time (clamped) without changing whether it plays.
    void seek(double time, const QString& url);
    // Moves to another file at the same position, playing on when it played.
    void switchTo(const QString& url);
    // Stops and unloads the file.
    void stop();
    // The loaded file's player when it is this file, else the file opened in its place; none
    // when it can't be opened (errorMessage says why).
    AudioPlayer* load(const QString& url);
    // Follows a rename of the loaded file without reopening it; nothing when nothing is loaded.
    void setURL(const QString& url);

    // The file to play for a recording: the loaded file when it is the recording's mix or one
    // of its tracks, else the mix.
    QString source(const RecordingLibrary::Item& item) const;
    // Whether the file playing is the one to play for the recording.
    bool isPlaying(const RecordingLibrary::Item& item) const;

    // Seconds between two publications of the position while playing.
    static constexpr double kTickSeconds = 0.25;

Q_SIGNALS:
    void urlChanged();
    void isPlayingChanged();
    void currentTimeChanged();
    void durationChanged();
    void errorMessageChanged();

private:
    void setUrl(std::optional<QString> url);
    void setPlaying(bool playing);
    void setCurrentTime(double time);
    void setDuration(double duration);
    void setErrorMessage(std::optional<QString> message);

    void startTimer();
    void stopTimer();
    void tick();

    AudioPlayer::Open m_open;

    std::optional<QString> m_url;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    std::optional<QString> m_errorMessage;

    std::unique_ptr<AudioPlayer> m_player;
    CountdownSlot m_timer;
};

} // namespace pm
