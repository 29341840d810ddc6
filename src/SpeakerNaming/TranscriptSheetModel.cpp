/*
 * Sets up what the load, the save and the samples run on, filling in the usual sound output and
 * file reader where none was given; the load and the save themselves are templates in the header.
 */
#include "SpeakerNaming/TranscriptSheetModel.h"

#include "Platform/AudioPlayer/AudioFilePlayer.h"
#include "Platform/TextFiles.h"
#include "SpeakerNaming/ClipPlayer.h"

namespace pm {

// The player is given the member m_audioURL, declared before it and already filled, as the
// parameter has been moved from.
TranscriptSheetModel::TranscriptSheetModel(const QString& sheet, QString transcriptURL, QString audioURL,
                                           Playback playback, Work work, ReadText readText, QObject* parent)
    : QObject(parent)
    , m_transcriptURL(std::move(transcriptURL))
    , m_audioURL(std::move(audioURL))
    , m_player(new ClipPlayer(m_audioURL, playback.open ? std::move(playback.open) : AudioFilePlayer::opener(),
                              std::move(playback.countdowns), this))
    , m_readText(readText ? std::move(readText) : ReadText(TextFiles::readUTF8OrThrow))
    , m_workMode(work)
    , m_loading(sheet + QStringLiteral(" load"))
    , m_saving(sheet + QStringLiteral(" save"))
{
}

TranscriptSheetModel::~TranscriptSheetModel() = default;

void TranscriptSheetModel::stopLoading()
{
    // Covers workOut() as well, which runs on the same worker; a save has its own and goes on.
    m_loading.discard();
}

} // namespace pm
