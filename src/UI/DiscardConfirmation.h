#pragma once
// The question before a recording is discarded, with Cancel and the destructive Discard.
// Main thread.

#include <QWidget>
#include <functional>

class QPushButton;

namespace pm {

class DiscardConfirmation : public QWidget {
    Q_OBJECT

public:
    DiscardConfirmation(const QString& message, std::function<void()> cancel, std::function<void()> discard,
                        QWidget* parent = nullptr);

    // The destructive button, whose state the placing view binds.
    QPushButton* discardButton() const { return m_discard; }

private:
    QPushButton* m_discard = nullptr;
};

} // namespace pm
