#include "UI/StatusLabel.h"

#include "UI/OneAccessibleElement.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pm {

StatusLabel::StatusLabel(const QString& text, const QString& systemImage, const QColor& color,
                         const std::optional<QString>& level, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_systemImage(systemImage)
    , m_color(color)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(Symbol::label(systemImage, color, 13, this), 0, Qt::AlignTop);
    m_label = new QLabel(this);
    // The text is already the user's sentence: shown as written, never as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    layout->addWidget(m_label, 1);
    OneAccessibleElement::install(staticMetaObject.className());
    setAccessibleName(accessibilityLabel(text, level));
}

StatusLabel* StatusLabel::warning(const QString& text, QWidget* parent)
{
    return new StatusLabel(text, "exclamationmark.triangle.fill"_symbol, SystemColors::orange(),
                           tr("Warning"), parent);
}

StatusLabel* StatusLabel::failure(const QString& text, QWidget* parent)
{
    return new StatusLabel(text, "exclamationmark.triangle.fill"_symbol, SystemColors::red(), tr("Error"), parent);
}

QString StatusLabel::accessibilityLabel(const QString& text, const std::optional<QString>& level)
{
    //: VoiceOver: a level (Warning, Error), then the status
    return level ? tr("%1: %2").arg(*level, text) : text;
}

void StatusLabel::setWrapping(bool wrapping)
{
    m_label->setWordWrap(wrapping);
}

} // namespace pm
