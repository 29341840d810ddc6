#pragma once
// The round play button of one speaker's sample: idle it shows play, while that very sample
// plays it shows stop under a ring that follows the clip's progress. It only draws its look
// and reports presses; the caller starts and stops playback. Observes a ClipPlayer; owns its
// look. Main thread.

#include "Transcription/SpeakerSample.h"
#include "UI/ViewModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <optional>

namespace pm {

class ClipPlayer;

class SpeakerNamingPlayButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kDiameter = 34;

    struct Look {
        bool enabled = false;
        bool playing = false;  // in the accent colour, under the progress ring
        QString symbol;
        QString help;
        QString accessibleName;
        bool operator==(const Look&) const = default;
    };

    // `playing`: the sample shown is the clip that plays.
    static Look look(const QString& speaker, bool hasSample, bool playing);

    SpeakerNamingPlayButton(ClipPlayer& player, QString speaker, QWidget* parent = nullptr);

    // Disabled without a sample.
    void setSample(std::optional<SpeakerSample> sample);
    const std::optional<SpeakerSample>& sample() const { return m_sample; }
    // The sample shown is the clip playing.
    bool isPlaying() const;
    const Look& shown() const { return m_look.values(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void apply(const Look& look);

    QPointer<ClipPlayer> m_player;
    QString m_speaker;
    std::optional<SpeakerSample> m_sample;
    ViewModel<Look> m_look;
};

} // namespace pm
