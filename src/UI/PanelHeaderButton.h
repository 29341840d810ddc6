#pragma once
// A small round header button: the symbol in an 18 × 18 circle, centred in a 28 × 28 area
// that is clickable as a whole. Main thread.

#include <QAbstractButton>

namespace pm {

class PanelHeaderButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kCircle = 18;
    static constexpr int kHitArea = 28;

    PanelHeaderButton(const QString& systemImage, QWidget* parent = nullptr);

    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
};

} // namespace pm
