/*
 * Lays out a question above two right-aligned buttons and passes each click to the callback given
 * for it. The widget does not hide or close itself, so that is left to the callbacks.
 */
#include "UI/DiscardConfirmation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

DiscardConfirmation::DiscardConfirmation(const QString& message, std::function<void()> cancel,
                                         std::function<void()> discard, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* question = new QLabel(message, this);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* keep = new QPushButton(tr("Cancel"), this);
    keep->setToolTip(tr("Keep the recording"));
    // The callback lives in the connection and goes away with this widget. It must not be empty,
    // since calling an empty std::function throws.
    connect(keep, &QPushButton::clicked, this, std::move(cancel));
    buttons->addWidget(keep);
    m_discard = new QPushButton(tr("Discard"), this);
    m_discard->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
    connect(m_discard, &QPushButton::clicked, this, std::move(discard));
    buttons->addWidget(m_discard);
    layout->addLayout(buttons);
}

} // namespace pm
