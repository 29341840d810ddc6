#pragma once
// The plain texts of the recorder's rows: the user's or the program's sentences shown as
// written (never as rich text), wrapping, or in the secondary colour. Main thread.

#include <QLabel>
#include <QString>

namespace pm::PanelLabels {

// Plain text that wraps onto further lines rather than widening the panel.
QLabel* wrapped(const QString& text, QWidget* parent);
// A short status in the secondary colour.
QLabel* secondary(const QString& text, QWidget* parent);

} // namespace pm::PanelLabels
