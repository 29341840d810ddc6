#include "UI/Symbol.h"

#include <QLabel>
#include <QPainter>

namespace pm::Symbol {

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    const QIcon drawing = SymbolIcons::icon(name);
    if (drawing.isNull())
        return QPixmap();
    QPixmap picture = drawing.pixmap(QSize(size, size), devicePixelRatio);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    return picture;
}

QLabel* label(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAccessibleName(QString());
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    show(label, name, color, size);
    return label;
}

void show(QLabel* label, const QString& name, const QColor& color, int size)
{
    label->setProperty(kProperty, name);
    label->setPixmap(pixmap(name, color, size, label->devicePixelRatioF()));
}

} // namespace pm::Symbol
