#pragma once
// Whether the pointer is over one sidebar row; a row keeps one for as long as its identity
// lasts. Owns its flag; main thread only.

#include <QObject>

namespace pm {

class RowHover : public QObject {
    Q_OBJECT

public:
    explicit RowHover(QObject* parent = nullptr) : QObject(parent) {}

    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);

Q_SIGNALS:
    void isHoveredChanged();

private:
    bool m_isHovered = false;
};

} // namespace pm
