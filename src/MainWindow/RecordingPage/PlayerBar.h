#pragma once
// The detail pane's player: play/pause, the elapsed time, a position slider that seeks on every
// change, the total, the choice between the mix and each kept track ("Listen to"), and the
// player's last error. Shows the shared player's state when its loaded file belongs to this
// recording, else the recording as the library lists it. Owns its controls and its view model.
// Main thread.

#include "Library/RecordingLibrary.h"
#include "Recording/RecordedTrack.h"
#include "UI/ViewModel.h"

#include <QWidget>
#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace pm {

class ContentSlot;
class InlinePlayer;

class PlayerBar : public QWidget {
    Q_OBJECT

public:
    struct Play {
        QString title;
        QString symbol;
        QString help;
        bool operator==(const Play&) const = default;
    };

    // In milliseconds.
    struct Slider {
        int maximum = 0;
        int value = 0;
        bool operator==(const Slider&) const = default;
    };

    struct Values {
        Play play;
        QString elapsed;
        QString total;
        Slider slider;
        QString source;   // the file of the source chosen
        std::optional<QString> error;
        bool operator==(const Values&) const = default;
    };

    PlayerBar(RecordingLibrary::Item recording, InlinePlayer& player, QWidget* parent = nullptr);
    ~PlayerBar() override;

    // What the bar shows of the player for the recording.
    static Values values(const RecordingLibrary::Item& recording, const InlinePlayer& player);
    static QString title(RecordedTrack::Kind kind);

    const Values& shown() const { return m_viewModel.values(); }
    QToolButton* playButton() const { return m_play; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QLabel* totalLabel() const { return m_total; }
    QSlider* slider() const { return m_slider; }
    // None without kept tracks.
    QButtonGroup* sources() const { return m_sources; }
    QWidget* errorLine() const;

private:
    QWidget* makeSourcePicker();
    void showError(const std::optional<QString>& error);

    RecordingLibrary::Item m_recording;
    InlinePlayer& m_player;
    QToolButton* m_play = nullptr;
    QLabel* m_elapsed = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_total = nullptr;
    QButtonGroup* m_sources = nullptr;
    std::unique_ptr<ContentSlot> m_error;
    // Set while the slider is set from the player, so that it doesn't seek.
    bool m_applying = false;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
