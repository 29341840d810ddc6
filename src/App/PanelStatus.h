#pragma once
// Whether the Mini Recorder is shown: made before its window (which is made on first show)
// so that the app model can show it read-only from the start; written by the window alone as
// it is shown, sent behind, brought forward or ordered out. Signals only a change, then
// changed(). Main thread.

#include <QObject>

namespace pm {

class PanelStatus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

Q_SIGNALS:
    // After the value's own signal.
    void changed();
    void visibleChanged();

private:
    bool m_visible = false;
};

} // namespace pm
