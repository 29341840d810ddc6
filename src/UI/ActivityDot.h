#pragma once
// A small dot that says whether something is active: a green filled circle when on, an
// outlined one in the secondary colour when off; read as "Active" or "Inactive". Main thread.

#include <QLabel>

namespace pm {

class ActivityDot : public QLabel {
    Q_OBJECT

public:
    static constexpr int kSize = 8;

    explicit ActivityDot(bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return m_isOn; }
    void setOn(bool isOn);

    // The symbol for the state and its accessible text.
    static QString systemImage(bool isOn);
    static QString accessibilityLabel(bool isOn);

private:
    void showState();

    bool m_isOn = false;
};

} // namespace pm
