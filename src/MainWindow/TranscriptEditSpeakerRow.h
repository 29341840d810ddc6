#pragma once
// One speaker of the Make an Edited Copy sheet: the tick that keeps the speaker's lines, the
// label, the talk statistics, the first sample's text and, when samples can play, its play
// button. Shows a TranscriptEditModel's state and calls its operations. Main thread.

#include "MainWindow/TranscriptEditModel.h"

#include <QWidget>

class QCheckBox;

namespace pm {

class SpeakerNamingPlayButton;

class TranscriptEditSpeakerRow : public QWidget {
    Q_OBJECT

public:
    TranscriptEditSpeakerRow(TranscriptEditModel& model, TranscriptEditModel::Speaker speaker,
                             QWidget* parent = nullptr);

    const TranscriptEditModel::Speaker& speaker() const { return m_speaker; }
    QCheckBox* keepBox() const { return m_keep; }
    // None unless the transcript is timed and the recording's length is known.
    SpeakerNamingPlayButton* playButton() const { return m_play; }

    void refresh();

private:
    TranscriptEditModel& m_model;
    TranscriptEditModel::Speaker m_speaker;
    QCheckBox* m_keep = nullptr;
    SpeakerNamingPlayButton* m_play = nullptr;
};

} // namespace pm
