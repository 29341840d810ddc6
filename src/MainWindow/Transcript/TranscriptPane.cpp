/*
 * Brings three sources together for one view: the stored transcript, the shared player's position
 * and the window's search text. A change in one of them ends in update(), which works out the
 * position and the terms afresh and passes all three on, so no signal needs to carry a value.
 */
#include "MainWindow/Transcript/TranscriptPane.h"

#include "Foundation/BackgroundRelease.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/EmptyStateView.h"

#include <QVBoxLayout>

namespace pm {

TranscriptPane::TranscriptPane(Transcript transcript, QStringList audioFiles, InlinePlayer& player,
                               RecordingSearch& search, std::function<void(double seconds)> playFrom, QWidget* parent)
    : QWidget(parent)
    , m_transcript(std::move(transcript))
    , m_audioFiles(std::move(audioFiles))
    , m_player(player)
    , m_search(search)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new RecordingTranscriptView({std::move(playFrom)}, this);
    layout->addWidget(m_view);
    for (auto changed : {&InlinePlayer::urlChanged, &InlinePlayer::isPlayingChanged, &InlinePlayer::currentTimeChanged})
        connect(&m_player, changed, this, &TranscriptPane::update);
    connect(&m_search, &RecordingSearch::textChanged, this, &TranscriptPane::update);
    // The signals report later changes only, so the first state is shown from here, once m_view
    // exists.
    update();
}

TranscriptPane::~TranscriptPane()
{
    BackgroundRelease::release(std::move(m_transcript));
}

QWidget* TranscriptPane::emptyTranscript(QWidget* parent)
{
    return new EmptyStateView("text.alignleft"_symbol, tr("Empty Transcript"), tr("The transcript file has no text."),
                              parent);
}

void TranscriptPane::setTranscript(const Transcript& transcript)
{
    // The member holds the new version before the old one is given away, and update() then shows
    // it.
    BackgroundRelease::release(std::exchange(m_transcript, transcript));
    update();
}

std::optional<double> TranscriptPane::playbackTime() const
{
    const std::optional<QString>& url = m_player.url();
    // The files are compared as whole strings, so they must be spelled as the player spells its
    // url.
    if (!url || !m_audioFiles.contains(*url))
        return std::nullopt;
    // A file loaded but not started gives no time, while one paused at 12.5 still gives 12.5.
    if (!m_player.isPlaying() && m_player.currentTime() <= 0)
        return std::nullopt;
    return m_player.currentTime();
}

QStringList TranscriptPane::searchTerms() const
{
    return RecordingSearch::terms(m_search.text());
}

void TranscriptPane::update()
{
    m_view->update(m_transcript, playbackTime(), searchTerms());
}

} // namespace pm
