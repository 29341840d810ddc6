#pragma once
// The overlay that marks the main window while transcribable files are dragged over it:
// an accent tint and a badge, faded in and out. Never takes clicks. Owns its fade
// animation; observes one DroppedAudioFiles. Main thread only.

#include "Library/DroppedAudioFiles.h"

#include <QWidget>

class QVariantAnimation;

namespace pm {

class DropHighlight : public QWidget {
    Q_OBJECT

public:
    static constexpr double kTintOpacity = 0.12;
    static constexpr int kFadeMilliseconds = 150;
    static constexpr int kBadgeSize = 112;
    static constexpr int kBadgeRadius = 24;
    static constexpr int kSymbolSize = 44;

    explicit DropHighlight(DroppedAudioFiles& dropped, QWidget* parent = nullptr);

    // The opacity the overlay is heading for: 1 while targeted, else 0.
    static double targetOpacity(const DroppedAudioFiles& dropped);
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fade();

    DroppedAudioFiles& m_dropped;
    QVariantAnimation* m_animation = nullptr;
    double m_opacity = 0;
};

} // namespace pm
