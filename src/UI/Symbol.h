#pragma once
// The program's symbols drawn in the recorder's views: tinted pictures at a point size, and
// labels that show them and keep the name they show (property "symbol"), so a view's symbol
// can be checked. Main thread.

#include "Platform/Symbols/SymbolIcons.h"
#include "Platform/Symbols/SymbolName.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace pm::Symbol {

inline constexpr char kProperty[] = "symbol";

// The symbol's picture at the size, every opaque pixel in the colour.
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
// A label that shows the symbol and takes no clicks; hidden from accessibility.
QLabel* label(const QString& name, const QColor& color, int size, QWidget* parent = nullptr);
// Shows another symbol in a label made by label().
void show(QLabel* label, const QString& name, const QColor& color, int size);

} // namespace pm::Symbol
