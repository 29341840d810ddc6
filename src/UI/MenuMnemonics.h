#pragma once
// Gives every item of a menu an Alt letter, none twice in one menu: letters written in a title
// ("&File") stay; each other item takes the first free letter that starts one of its words,
// else any free letter of its title. Menus whose items change are lettered each time they
// open, their submenus too. Stateless; main thread.

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace pm::MenuMnemonics {

// The letter an item's title marks with "&", lower-cased, or none ("&&" is a written "&").
QChar letterOf(const QString& title);

// Letters the actions in order; the actions keep their titles otherwise.
void assign(const QList<QAction*>& actions);

// Letters the bar's menus now and each menu, with its submenus, whenever it opens.
void keep(QMenuBar& bar);
void keep(QMenu& menu);

} // namespace pm::MenuMnemonics
