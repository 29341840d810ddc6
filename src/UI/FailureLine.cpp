/*
 * Shows or hides a failure text, with the label itself as the sole record of it: message() reads
 * the text back from the label, and no label means no message.
 */
#include "UI/FailureLine.h"

#include "UI/StatusLabel.h"

#include <QVBoxLayout>

namespace pm {

FailureLine::FailureLine(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

void FailureLine::setMessage(const std::optional<QString>& message)
{
    if (this->message() == message)
        return;
    // A status label keeps the text it was made with.
    delete m_label;
    // Cleared because message() and the next delete both go by this pointer.
    m_label = nullptr;
    if (message) {
        m_label = StatusLabel::failure(*message, this);
        m_label->setWrapping(true);
        layout()->addWidget(m_label);
    }
    setVisible(message.has_value());
}

std::optional<QString> FailureLine::message() const
{
    return m_label ? std::optional(m_label->text()) : std::nullopt;
}

} // namespace pm
