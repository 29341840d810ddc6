/*
 * Stacks a symbol, a heading and a description between two stretches that keep the group
 * vertically centred. A button can be added later, and goes inside the closing stretch.
 */
#include "UI/EmptyStateView.h"

#include "UI/Symbol.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pm {

namespace {

constexpr int kSymbolSize = 44;

} // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                               QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    QLabel* picture = Symbol::label(symbol, palette().color(QPalette::PlaceholderText), kSymbolSize, this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    // Scales from the label's own font, so a 10 point font gives a 13 point heading.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    auto* text = new QLabel(description, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text);
    layout->addStretch(1);
    setAccessibleName(title);
}

QPushButton* EmptyStateView::addButton(const QString& title, std::function<void()> action)
{
    auto* button = new QPushButton(title, this);
    connect(button, &QPushButton::clicked, this, std::move(action));
    // The cast relies on the constructor having installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The last item is the closing stretch. With the five items from the constructor the button
    // goes in at index 4, right below the description.
    layout->insertWidget(layout->count() - 1, button, 0, Qt::AlignHCenter);
    return button;
}

} // namespace pm
