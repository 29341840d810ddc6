/*
 * Registers a factory with QAccessible that wraps a MarkdownView in a LongTextAccessible and
 * returns null for other class names, leaving those to Qt's further lookup.
 */
#include "MainWindow/Answers/MarkdownAccessible.h"

#include "MainWindow/Answers/MarkdownView.h"
#include "UI/LongTextAccessible.h"

namespace pm::MarkdownAccessible {

namespace {

QAccessibleInterface* answerText(const QString& className, QObject* object)
{
    if (className == QLatin1String(MarkdownView::staticMetaObject.className()))
        return new LongTextAccessible<MarkdownView>(static_cast<MarkdownView*>(object));
    return nullptr;
}

} // namespace

void install()
{
    // A static's initializer runs once, so calling install() again registers nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(answerText);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pm::MarkdownAccessible
