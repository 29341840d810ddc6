#pragma once
// The round play button of one speaker's sample: idle it shows play, while that very sample
// plays it shows stop under a ring that follows the clip's progress. It only draws and
// reports presses; the caller starts and stops playback. Observes a ClipPlayer; main thread.

#include "Transcription/SpeakerSample.h"

#include <QAbstractButton>
#include <QPointer>
#include <optional>

namespace pm {

class ClipPlayer;

class SpeakerNamingPlayButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kDiameter = 34;

    SpeakerNamingPlayButton(ClipPlayer& player, QString speaker, QWidget* parent = nullptr);

    // Disabled without a sample.
    void setSample(std::optional<SpeakerSample> sample);
    const std::optional<SpeakerSample>& sample() const { return m_sample; }
    // The sample shown is the clip playing.
    bool isPlaying() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void refresh();

    QPointer<ClipPlayer> m_player;
    QString m_speaker;
    std::optional<SpeakerSample> m_sample;
};

} // namespace pm
