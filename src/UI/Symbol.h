#pragma once
// The program's symbols: the SVG drawn for each symbol name, tinted, at a point size. The
// label keeps the name it shows (property "symbol"), so a view's symbol can be checked.
// Main thread.

#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace pm::Symbol {

inline constexpr char kProperty[] = "symbol";

// The symbol as an icon for buttons; empty while the symbol has no drawing.
QIcon icon(const QString& name);
// The symbol's picture at the size, every opaque pixel in the colour.
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
// A label that shows the symbol and takes no clicks; hidden from accessibility.
QLabel* label(const QString& name, const QColor& color, int size, QWidget* parent = nullptr);
// Shows another symbol in a label made by label().
void show(QLabel* label, const QString& name, const QColor& color, int size);

} // namespace pm::Symbol
