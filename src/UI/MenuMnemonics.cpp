/*
 * Puts an "&" before one letter of each item that has none yet, avoiding letters already taken in
 * the same menu. The bar's titles are lettered at once, while a menu is lettered on aboutToShow,
 * which also hooks its submenus before they can open.
 */
#include "UI/MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace pm::MenuMnemonics {

namespace {

constexpr char kKeptProperty[] = "pmMenuMnemonicsKept";

// The title's characters that can be a letter, with their places in the written title: the
// starts of words first, then the rest in order.
QList<qsizetype> candidates(const QString& title)
{
    // "Save As" gives 0 and 5 for the word starts, then 1, 2, 3 and 6.
    QList<qsizetype> starts;
    QList<qsizetype> others;
    bool inWord = false;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (c == QLatin1Char('&')) {
            ++i;  // "&&" is a written "&"
            inWord = false;
            continue;
        }
        const bool usable = c.isLetterOrNumber();
        if (usable)
            (inWord ? others : starts).append(i);
        inWord = usable;
    }
    return starts + others;
}

} // namespace

QChar letterOf(const QString& title)
{
    // "&File" gives f; "R&&D" gives none, as the pair is skipped whole, and a lone "&" at the end
    // marks nothing.
    for (qsizetype i = 0; i + 1 < title.size(); ++i) {
        if (title.at(i) != QLatin1Char('&'))
            continue;
        if (title.at(i + 1) != QLatin1Char('&'))
            return title.at(i + 1).toLower();
        ++i;
    }
    return {};
}

void assign(const QList<QAction*>& actions)
{
    // Written letters are gathered from the whole menu first, so an earlier item cannot take the
    // letter a later one has marked.
    QSet<QChar> taken;
    for (const QAction* action : actions) {
        if (const QChar letter = letterOf(action->text()); !letter.isNull())
            taken.insert(letter);
    }
    for (QAction* action : actions) {
        const QString title = action->text();
        if (action->isSeparator() || title.isEmpty() || !letterOf(title).isNull())
            continue;
        // With f taken, "Find" becomes "F&ind". If every candidate is taken the title stays
        // unmarked.
        for (const qsizetype at : candidates(title)) {
            const QChar letter = title.at(at).toLower();
            if (taken.contains(letter))
                continue;
            taken.insert(letter);
            action->setText(title.left(at) + QLatin1Char('&') + title.mid(at));
            break;
        }
    }
}

void keep(QMenuBar& bar)
{
    assign(bar.actions());
    for (QAction* action : bar.actions()) {
        if (QMenu* menu = action->menu())
            keep(*menu);
    }
}

void keep(QMenu& menu)
{
    // The mark makes repeated calls harmless: a submenu is met again each time its parent opens,
    // but is connected once.
    if (menu.property(kKeptProperty).toBool())
        return;
    menu.setProperty(kKeptProperty, true);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
        const QList<QAction*> actions = menu.actions();
        assign(actions);
        for (QAction* action : actions) {
            if (QMenu* submenu = action->menu())
                keep(*submenu);
        }
    });
}

} // namespace pm::MenuMnemonics
