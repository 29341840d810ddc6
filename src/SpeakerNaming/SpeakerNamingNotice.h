#pragma once
// The orange box above the speakers' rows that says why samples can't be played: a warning
// symbol and the wrapped text, on an orange tint. Main thread.

#include <QFrame>

namespace pm {

class SpeakerNamingNotice : public QFrame {
    Q_OBJECT

public:
    explicit SpeakerNamingNotice(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pm
