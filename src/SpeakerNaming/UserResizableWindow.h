#pragma once
// Keeps a sheet's window resizable by the user within its minimum size: a size grip and no
// fixed-size constraint on its layout; and lays out such a sheet: header, content and footer
// between dividers, and puts new parts in place once what they show has loaded. Shared by the
// sheets that show a list. Main thread.

#include <QSize>

class QDialog;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pm::UserResizableWindow {

void keep(QDialog& sheet);

// The parts one above the other, the content taking the height left; the sheet opens at its
// ideal size and is kept resizable.
void layOut(QDialog& sheet, QWidget* header, QWidget* content, QWidget* footer, QSize minimum, QSize ideal);

// Puts `made` where `part` is in the sheet's layout, deleting the old part at once: never from
// within a handler of that part.
void replaceWidget(QDialog& sheet, QWidget* part, QWidget* made);

// As replaceWidget; `part` becomes `made`.
template <typename Part>
void replace(QDialog& sheet, Part*& part, Part* made)
{
    replaceWidget(sheet, part, made);
    part = made;
}

// A column that scrolls up and down, never sideways, for a sheet's content, with the margin on
// every side; its layout goes into `column`, whose widget is the parent of what it shows.
QScrollArea* scrollingColumn(QWidget* parent, int margin, int spacing, QVBoxLayout*& column);

} // namespace pm::UserResizableWindow
