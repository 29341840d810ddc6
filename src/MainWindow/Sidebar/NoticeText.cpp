/*
 * Builds a fixed two-label column whose texts are set once in the constructor and read back from
 * the labels themselves.
 */
#include "MainWindow/Sidebar/NoticeText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pm {

NoticeText::NoticeText(const QString& title, const QString& message, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 8, 18, 8);
    column->setSpacing(4);
    m_title = new QLabel(title, this);
    // Without this QLabel guesses the format, and a text that looks like HTML would be shown as
    // markup.
    m_title->setTextFormat(Qt::PlainText);
    QFont medium = m_title->font();
    medium.setWeight(QFont::Medium);
    m_title->setFont(medium);
    m_message = new QLabel(message, this);
    m_message->setTextFormat(Qt::PlainText);
    // Wrapping makes the height depend on the width, so the row's height has to be asked for a
    // given width.
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    QFont smaller = m_message->font();
    smaller.setPointSizeF(smaller.pointSizeF() - 1);
    m_message->setFont(smaller);
    column->addWidget(m_title);
    column->addWidget(m_message);
}

QString NoticeText::title() const
{
    return m_title->text();
}

QString NoticeText::message() const
{
    return m_message->text();
}

} // namespace pm
