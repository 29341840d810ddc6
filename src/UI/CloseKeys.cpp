/*
 * Gives a window one action that holds its closing keys and triggers QWidget::close, so the
 * window's closeEvent still decides.
 */
#include "UI/CloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace pm::CloseKeys {

void add(QWidget& window, Keys keys)
{
    auto* close = new QAction(&window);
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(QKeySequence::Close);
    // The platform's own close bindings may already hold Ctrl+W; it is appended when they don't.
    if (!shortcuts.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        shortcuts.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    if (keys == Keys::closeShortcutAndEscape)
        shortcuts.append(QKeySequence(Qt::Key_Escape));
    close->setShortcuts(shortcuts);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

} // namespace pm::CloseKeys
