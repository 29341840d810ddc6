#pragma once
// One speaker in the Name Speakers sheet: play button, label and talk statistics, the name
// field with its suggestions, the same-name note, and the sample's text and caption. Shows its
// values, computed from the model for its speaker alone, and writes the typed name into the
// model. Owns its values; main thread.

#include "SpeakerNaming/SpeakerNamingModel.h"
#include "UI/ViewModel.h"

#include <QFrame>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace pm {

class SpeakerNamingPlayButton;

class SpeakerNamingRow : public QFrame {
    Q_OBJECT

public:
    // The button beside the name field whose menu offers names.
    struct Suggestions {
        bool attendees = false;  // the event's attendees, then recent names; else recent names alone
        QString symbol;
        QString help;
        QString title;  // the button's accessible name and the menu's title
        bool operator==(const Suggestions&) const = default;
    };

    struct Values {
        QString stats;
        QString statsHelp;
        QString nameLabel;  // the name field's accessible name
        std::optional<Suggestions> suggestions;  // none without a name to suggest
        QString name;       // as typed
        QString sameName;   // empty: the line is hidden
        std::optional<SpeakerSample> sample;
        QString quote;  // the sample's text
        QString caption;
        bool nextSample = false;
        bool operator==(const Values&) const = default;
    };

    // Reads only what concerns this speaker: a sheet may list a hundred thousand.
    static Values values(const SpeakerNamingModel& model, const SpeakerNamingModel::Speaker& speaker);

    SpeakerNamingRow(SpeakerNamingModel& model, SpeakerNamingModel::Speaker speaker, QWidget* parent = nullptr);

    const SpeakerNamingModel::Speaker& speaker() const { return m_speaker; }
    const Values& shown() const { return m_values.values(); }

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
    void makeSuggestions(const Suggestions& shown);
    void playOrStop();

    SpeakerNamingModel& m_model;
    SpeakerNamingModel::Speaker m_speaker;
    ViewModel<Values> m_values;
    SpeakerNamingPlayButton* m_playButton = nullptr;
    QLabel* m_stats = nullptr;
    QLineEdit* m_nameField = nullptr;
    QToolButton* m_suggestions = nullptr;
    QLabel* m_sameName = nullptr;
    QLabel* m_sampleText = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_nextSample = nullptr;
};

} // namespace pm
