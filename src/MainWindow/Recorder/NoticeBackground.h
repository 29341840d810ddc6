#pragma once
// The background of the recorder pane's notices: the content inset by 12 points on every
// side, as wide as the column, on a softly filled rounded rectangle. Owns its layout's
// children through the widget tree. Main thread.

#include <QFrame>

class QBoxLayout;

namespace pm {

class NoticeBackground : public QFrame {
    Q_OBJECT

public:
    static constexpr int kInset = 12;
    static constexpr int kRadius = 8;

    explicit NoticeBackground(QWidget* parent = nullptr);

    // A notice whose content() lays its parts out in a row, or in a column.
    static NoticeBackground* row(QWidget* parent) { return make(false, parent); }
    static NoticeBackground* column(QWidget* parent) { return make(true, parent); }
    QBoxLayout* content() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static NoticeBackground* make(bool vertical, QWidget* parent);
};

} // namespace pm
