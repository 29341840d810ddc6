#pragma once
// The detail pane's player: play/pause, the elapsed time, a position slider that seeks on every
// change, the total, the choice between the mix and each kept track ("Listen to"), and the
// player's last error. Shows the shared player's state when its loaded file belongs to this
// recording, else the recording as the library lists it. Owns its controls. Main thread.

#include "Library/RecordingLibrary.h"
#include "Recording/RecordedTrack.h"

#include <QWidget>
#include <memory>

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
    PlayerBar(RecordingLibrary::Item recording, InlinePlayer& player, QWidget* parent = nullptr);
    ~PlayerBar() override;

    static QString title(RecordedTrack::Kind kind);

    // The player's loaded file is this recording's mix or one of its tracks.
    bool isLoaded() const;
    // Seconds shown as elapsed and as the total.
    double position() const;
    double total() const;

    QToolButton* playButton() const { return m_play; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QLabel* totalLabel() const { return m_total; }
    QSlider* slider() const { return m_slider; }
    // None without kept tracks.
    QButtonGroup* sources() const { return m_sources; }
    QWidget* errorLine() const;

private:
    QWidget* makeSourcePicker();
    void refresh();
    void showError();

    RecordingLibrary::Item m_recording;
    InlinePlayer& m_player;
    QToolButton* m_play = nullptr;
    QLabel* m_elapsed = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_total = nullptr;
    QButtonGroup* m_sources = nullptr;
    std::unique_ptr<ContentSlot> m_error;
    bool m_refreshing = false;
};

} // namespace pm
