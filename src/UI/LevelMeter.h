#pragma once
// A live level bar: −60 dB empty to 0 dB full, green, orange when louder than −6 dB, moving
// linearly over 0.1 s to each new level. Accessibility reads it as one element named by its
// label whose value says whether audio arrives. Main thread.

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class QVariantAnimation;

namespace pm {

class LevelMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAnimationMilliseconds = 100;
    // The bar is redrawn at most this often while it moves; its end is always drawn.
    static constexpr int kFrameMilliseconds = 33;

    explicit LevelMeter(QWidget* parent = nullptr);

    // The share of the track filled for a linear amplitude (1.0 is full scale), unclamped.
    static double fraction(float level);
    static QColor color(double fraction);
    // "Receiving audio" above 0.001, else "Silent".
    static QString accessibilityValue(float level);

    float level() const { return m_level; }
    void setLevel(float level);
    // The fraction drawn now, clamped to 0…1, part way through an animation.
    double shownFraction() const { return m_shown; }
    QVariantAnimation* animation() const { return m_animation; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redrawIfMoved(bool evenBeforeTheNextFrame);

    float m_level = 0;
    double m_shown = 0;
    double m_drawn = 0;
    QElapsedTimer m_sinceDrawn;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace pm
