#pragma once
// One status line: a tinted symbol and a sentence, read by accessibility as one element with
// its severity word first. Warnings and failures come from the two factories. Main thread.

#include <QColor>
#include <QWidget>
#include <optional>

class QLabel;

namespace pm {

class StatusLabel : public QWidget {
    Q_OBJECT

public:
    StatusLabel(const QString& text, const QString& systemImage, const QColor& color,
                const std::optional<QString>& level, QWidget* parent = nullptr);

    static StatusLabel* warning(const QString& text, QWidget* parent = nullptr);
    static StatusLabel* failure(const QString& text, QWidget* parent = nullptr);

    // "Level: text", or the text alone without a level.
    static QString accessibilityLabel(const QString& text, const std::optional<QString>& level);

    QString text() const { return m_text; }
    QString systemImage() const { return m_systemImage; }
    QColor color() const { return m_color; }
    // Long sentences wrap onto further lines instead of widening the window.
    void setWrapping(bool wrapping);

private:
    QString m_text;
    QString m_systemImage;
    QColor m_color;
    QLabel* m_label = nullptr;
};

} // namespace pm
