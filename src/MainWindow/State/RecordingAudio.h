#pragma once
// A recording's own audio files as the detail views play them: the mix, then each kept track,
// and the rule that a clicked time plays the file the player holds when it is one of them, else
// the mix. Stateless; main thread.

#include "Library/RecordingLibrary.h"

#include <QStringList>

namespace pm {

class InlinePlayer;

namespace RecordingAudio {

QStringList files(const RecordingLibrary::Item& recording);
// The file a time plays from: the loaded one when it is the recording's, else its mix.
QString fileToPlay(const InlinePlayer& player, const RecordingLibrary::Item& recording);
void play(InlinePlayer& player, const RecordingLibrary::Item& recording, double seconds);

} // namespace RecordingAudio

} // namespace pm
