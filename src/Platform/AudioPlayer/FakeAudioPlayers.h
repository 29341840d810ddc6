#pragma once
// The files the checks' players can open, and the players opened from them: a check says which
// paths hold audio of what length, which refuse to play and why others can't be opened, hands
// opener() to the object under test, and moves playback by hand. Owns the list of files; the
// players it opens belong to their callers. Main thread.

#include "Platform/AudioPlayer/AudioPlayer.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace pm {

class FakeAudioPlayer;
struct FakeAudioPlayersState;

class FakeAudioPlayers {
public:
    FakeAudioPlayers();
    ~FakeAudioPlayers();

    void addFile(const QString& path, double duration);
    // A file that opens but whose play() fails.
    void addUnplayableFile(const QString& path, double duration);

    // Opens the files added; any other path fails with AudioFileError(`missingReason`).
    AudioPlayer::Open opener() const;
    void setMissingReason(const QString& reason);

    // The players still open, in the order they were opened.
    QList<FakeAudioPlayer*> players() const;
    // The paths opened so far, once per opening.
    QStringList opened() const;
    // Moves every playing player on by `seconds`.
    void advance(double seconds);

private:
    std::shared_ptr<FakeAudioPlayersState> m_state;
};

} // namespace pm
