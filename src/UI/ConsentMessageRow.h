#pragma once
// The ready message for the call's chat, selectable, with the button that copies it, on a
// faint rounded box. Main thread.

#include <QWidget>

namespace pm {

class CopyButton;
struct RecorderPanelServices;

class ConsentMessageRow : public QWidget {
    Q_OBJECT

public:
    ConsentMessageRow(const QString& message, const RecorderPanelServices& services, QWidget* parent = nullptr);

    CopyButton* copyButton() const { return m_copy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CopyButton* m_copy = nullptr;
};

} // namespace pm
