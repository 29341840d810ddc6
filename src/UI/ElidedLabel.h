#pragma once
// A one-line plain-text label that shortens its text in the middle when it is too wide for its
// space, and shows the whole text as its tooltip, so that long file names never widen a window.
// Main thread.

#include <QLabel>

namespace pm {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace pm
