#pragma once
// One level row: the measured thing's symbol, its name (or a control in its place) and a
// live meter. Without a control the whole row is one accessibility element; with one only
// the meter is. Main thread.

#include <QWidget>

class QLabel;

namespace pm {

class LevelMeter;

class LevelRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTitleWidth = 110;

    // The row takes the control, if any.
    LevelRow(const QString& kind, const QString& title, const QString& systemImage, QWidget* control = nullptr,
             QWidget* parent = nullptr);

    // `kind`, or "kind: title" when they differ.
    static QString accessibilityLabel(const QString& kind, const QString& title);

    LevelMeter* meter() const { return m_meter; }
    // None while a control stands in its place.
    QLabel* titleLabel() const { return m_title; }
    void setTitle(const QString& title);

private:
    QString m_kind;
    QLabel* m_title = nullptr;
    LevelMeter* m_meter = nullptr;
    bool m_hasControl = false;
};

} // namespace pm
