#pragma once
// One speaker of the Make an Edited Copy sheet: the tick that keeps the speaker's lines, the
// label, the talk statistics, the first sample's text and, when samples can play, its play
// button. Shows a TranscriptEditModel's state and calls its operations. Owns its view model.
// Main thread.

#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <optional>

class QCheckBox;

namespace pm {

class SpeakerNamingPlayButton;

class TranscriptEditSpeakerRow : public QWidget {
    Q_OBJECT

public:
    struct Values {
        QString label;
        QString keepName;   // the tick's accessible name
        QString stats;
        std::optional<QString> excerpt;   // of the first sample, quoted
        bool playable = false;
        bool kept = true;
        bool operator==(const Values&) const = default;
    };

    TranscriptEditSpeakerRow(TranscriptEditModel& model, TranscriptEditModel::Speaker speaker,
                             QWidget* parent = nullptr);

    // What the row shows of one of `speakers` speakers, whose lines the copy keeps or not, and
    // whose samples can play or not.
    static Values values(const TranscriptEditModel::Speaker& speaker, qsizetype speakers, bool kept, bool playable);

    const Values& shown() const { return m_viewModel.values(); }
    const TranscriptEditModel::Speaker& speaker() const { return m_speaker; }
    QCheckBox* keepBox() const { return m_keep; }
    // None unless the transcript is timed and the recording's length is known.
    SpeakerNamingPlayButton* playButton() const { return m_play; }

private:
    TranscriptEditModel& m_model;
    TranscriptEditModel::Speaker m_speaker;
    QCheckBox* m_keep = nullptr;
    SpeakerNamingPlayButton* m_play = nullptr;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
