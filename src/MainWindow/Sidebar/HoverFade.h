#pragma once
// The hover background's strength for one row, eased out over 0.15 s whenever the row's
// hover changes, so that the background fades in and out. Owns its animation; follows one
// RowHover while both live. Main thread only.

#include <QObject>
#include <functional>

class QVariantAnimation;

namespace pm {

class RowHover;

class HoverFade : public QObject {
    Q_OBJECT

public:
    static constexpr int kMilliseconds = 150;

    // `repaint` is called at each step of the fade.
    HoverFade(RowHover& hover, std::function<void()> repaint, QObject* parent = nullptr);

    // 0 (not hovered) to 1 (hovered).
    qreal opacity() const { return m_opacity; }

private:
    void fadeTo(qreal target);

    std::function<void()> m_repaint;
    QVariantAnimation* m_animation = nullptr;
    qreal m_opacity = 0;
};

} // namespace pm
