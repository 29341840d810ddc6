#pragma once
// A notice in the sidebar: a title in medium weight above a message in a smaller secondary
// font that wraps onto as many lines as it needs. Owns its labels; main thread only.

#include <QWidget>

class QLabel;

namespace pm {

class NoticeText : public QWidget {
    Q_OBJECT

public:
    NoticeText(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace pm
