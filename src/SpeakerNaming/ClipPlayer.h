#pragma once
// Plays one short stretch (a clip) of one recording at a time and publishes which clip plays
// and how far it has got, 30 times a second while it plays. Owns the recording's player,
// opened on the first play and kept for every later clip, and the progress countdown.
// Main thread only.

#include "Foundation/AppErrorWithCases.h"
#include "Foundation/CountdownSlot.h"
#include "Platform/AudioPlayer/AudioPlayer.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace pm {

class ClipPlayer : public QObject {
    Q_OBJECT

public:
    struct Clip {
        qsizetype id = 0;  // chosen by the caller to tell its controls apart
        double start = 0;  // seconds from the file's start
        double duration = 0;

        bool operator==(const Clip&) const = default;
    };

    class PlaybackError : public AppErrorWithCases {
    public:
        enum class Kind { couldNotStart };

        static PlaybackError couldNotStart() { return PlaybackError(Kind::couldNotStart); }

        Kind kind() const { return m_kind; }
        QString localizedDescription() const override;
        bool operator==(const PlaybackError& other) const { return m_kind == other.m_kind; }

    private:
        explicit PlaybackError(Kind kind) : m_kind(kind) {}
        const char* caseName() const override;

        Kind m_kind;
    };

    // Seconds between two publications of the progress.
    static constexpr double kTickSeconds = 1.0 / 30;

    // Plays on the sound output, its progress on single-shot timers.
    explicit ClipPlayer(QString url, QObject* parent = nullptr);
    ClipPlayer(QString url, AudioPlayer::Open open, Countdowns::Start countdowns, QObject* parent = nullptr);
    ~ClipPlayer() override;

    const QString& url() const { return m_url; }
    const std::optional<Clip>& clip() const { return m_clip; }
    // 0 to 1 of the playing clip; 0 while idle.
    double progress() const { return m_progress; }
    bool hasOpenedFile() const { return m_player != nullptr; }

    // Stops what plays, then plays the clip. Throws the opener's error unchanged when the file
    // can't be opened (the next play tries again), PlaybackError when the output doesn't start.
    void play(const Clip& clip);
    void stop();

Q_SIGNALS:
    void clipChanged();
    void progressChanged();

private:
    void update();
    void armTimer();
    void setClip(std::optional<Clip> clip);
    void setProgress(double progress);

    QString m_url;
    AudioPlayer::Open m_open;
    std::optional<Clip> m_clip;
    double m_progress = 0;
    std::unique_ptr<AudioPlayer> m_player;
    CountdownSlot m_timer;
};

} // namespace pm
