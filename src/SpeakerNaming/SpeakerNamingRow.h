#pragma once
// One speaker in the Name Speakers sheet: play button, label and talk statistics, the name
// field with its suggestions, the same-name note, and the sample's text and caption. Shows
// the model's state and writes the typed name into it. Main thread.

#include "SpeakerNaming/SpeakerNamingModel.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pm {

class SpeakerNamingPlayButton;

class SpeakerNamingRow : public QFrame {
    Q_OBJECT

public:
    SpeakerNamingRow(SpeakerNamingModel& model, SpeakerNamingModel::Speaker speaker, QWidget* parent = nullptr);

    const SpeakerNamingModel::Speaker& speaker() const { return m_speaker; }
    // Shows the model's names, sample, caption and notes again.
    void refresh();

    QLineEdit* nameField() const { return m_nameField; }
    QToolButton* suggestions() const { return m_suggestions; }
    SpeakerNamingPlayButton* playButton() const { return m_playButton; }
    QPushButton* nextSample() const { return m_nextSample; }
    QLabel* caption() const { return m_caption; }
    QLabel* sampleText() const { return m_sampleText; }
    QLabel* sameName() const { return m_sameName; }
    QLabel* stats() const { return m_stats; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeading();
    QWidget* makeNameColumn();
    QWidget* makeSampleDetails();
    void makeSuggestions();
    void playOrStop();

    SpeakerNamingModel& m_model;
    SpeakerNamingModel::Speaker m_speaker;
    SpeakerNamingPlayButton* m_playButton = nullptr;
    QLabel* m_stats = nullptr;
    QLineEdit* m_nameField = nullptr;
    QToolButton* m_suggestions = nullptr;
    QWidget* m_sameNameLine = nullptr;
    QLabel* m_sameName = nullptr;
    QLabel* m_sampleText = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_nextSample = nullptr;
    QLabel* m_noSample = nullptr;
};

} // namespace pm
