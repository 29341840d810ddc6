#pragma once
// A title led by an activity dot, read by a screen reader as the title alone, in one element.
// Main thread.

#include <QWidget>

class QLabel;

namespace pm {

class ActivityDot;

class StatusBadge : public QWidget {
    Q_OBJECT

public:
    StatusBadge(const QString& title, bool isOn, QWidget* parent = nullptr);

    QString title() const;
    bool isOn() const;
    void set(const QString& title, bool isOn);

private:
    ActivityDot* m_dot = nullptr;
    QLabel* m_title = nullptr;
};

} // namespace pm
