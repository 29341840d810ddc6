/*
 * Chooses the file a clicked time plays from by looking for the player's loaded URL in the
 * recording's own list.
 */
#include "MainWindow/State/RecordingAudio.h"

#include "MainWindow/State/InlinePlayer.h"

namespace pm::RecordingAudio {

QStringList files(const RecordingLibrary::Item& recording)
{
    QStringList files{recording.url};
    for (const RecordingLibrary::Track& track : recording.tracks)
        files.append(track.url);
    return files;
}

QString fileToPlay(const InlinePlayer& player, const RecordingLibrary::Item& recording)
{
    // With nothing loaded the test stops at once and the mix is returned, so `*loaded` is read
    // only when set.
    const std::optional<QString>& loaded = player.url();
    return loaded && files(recording).contains(*loaded) ? *loaded : recording.url;
}

void play(InlinePlayer& player, const RecordingLibrary::Item& recording, double seconds)
{
    player.play(fileToPlay(player, recording), seconds);
}

} // namespace pm::RecordingAudio
