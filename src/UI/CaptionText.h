#pragma once
// The look of a caption, the secondary text under or beside a main one: smaller, and in the
// placeholder colour. Main thread.

#include <QFont>

class QWidget;

namespace pm::CaptionText {

inline constexpr double kScale = 0.85;

// The caption size of the font.
QFont font(QFont base);
// Gives the widget a caption's size and colour.
void style(QWidget* widget);

} // namespace pm::CaptionText
