#pragma once
// What the main window's player needs of a platform player of one audio file: its length, a
// position that can be read and set, and playing, pausing and stopping. Implemented by
// AudioFilePlayer (the sound card) and FakeAudioPlayer (the checks). Owns nothing here; main thread.

#include <QString>
#include <functional>
#include <memory>

namespace pm {

class AudioPlayer {
public:
    // Opens a file for playing, nothing playing yet; throws AppError when it can't be played.
    using Open = std::function<std::unique_ptr<AudioPlayer>(const QString& path)>;

    virtual ~AudioPlayer() = default;

    // Seconds.
    virtual double duration() const = 0;
    // Seconds from the file's start; the length once played to the end.
    virtual double currentTime() const = 0;
    // Moves to a time between 0 and the length; playing goes on from there.
    virtual void setCurrentTime(double seconds) = 0;
    // Starts or resumes from the position; false when the sound output refused.
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Pauses and lets go of the sound output.
    virtual void stop() = 0;
    // False once paused, stopped, played to the end or cut off by the sound output.
    virtual bool isPlaying() const = 0;
};

} // namespace pm
