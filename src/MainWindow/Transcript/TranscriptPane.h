#pragma once
// A loaded transcript (or edited copy) of one recording in the transcript view: the playing
// segment follows the shared player while it holds one of the recording's own files, and the
// window's search terms are highlighted. Owns its view. Main thread.

#include "Transcription/Transcript.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace pm {

class InlinePlayer;
class RecordingSearch;
class RecordingTranscriptView;

class TranscriptPane : public QWidget {
    Q_OBJECT

public:
    TranscriptPane(Transcript transcript, QStringList audioFiles, InlinePlayer& player, RecordingSearch& search,
                   std::function<void(double seconds)> playFrom, QWidget* parent = nullptr);
    ~TranscriptPane() override;

    // What stands in for a transcript without any segment.
    static QWidget* emptyTranscript(QWidget* parent);

    // Another version of the same document: the view keeps its place.
    void setTranscript(const Transcript& transcript);

    // The player's position while it holds one of the files and plays or has moved on.
    std::optional<double> playbackTime() const;
    // The search text split at white space.
    QStringList searchTerms() const;
    RecordingTranscriptView* view() const { return m_view; }

private:
    void update();

    Transcript m_transcript;
    QStringList m_audioFiles;
    InlinePlayer& m_player;
    RecordingSearch& m_search;
    RecordingTranscriptView* m_view = nullptr;
};

} // namespace pm
