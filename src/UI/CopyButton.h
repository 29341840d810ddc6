#pragma once
// A small copy button: a document symbol, and a green checkmark with the help "Copied" for
// 1.5 s after the latest press. Owns its CopyState. Main thread.

#include <QAbstractButton>

namespace pm {

class CopyState;
struct RecorderPanelServices;

class CopyButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kSide = 24;

    CopyButton(const QString& text, const QString& help, const RecorderPanelServices& services,
               QWidget* parent = nullptr);

    CopyState& state() const { return *m_state; }
    // The symbol shown now.
    QString systemImage() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showState();

    QString m_text;
    QString m_help;
    CopyState* m_state = nullptr;
};

} // namespace pm
