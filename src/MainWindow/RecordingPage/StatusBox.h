#pragma once
// The tinted box a recording's transcription state is shown in: its content in a row on a
// softly filled rounded rectangle across the full width. Main thread.

#include <QFrame>

class QHBoxLayout;

namespace pm {

class StatusBox : public QFrame {
    Q_OBJECT

public:
    explicit StatusBox(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row = nullptr;
};

} // namespace pm
