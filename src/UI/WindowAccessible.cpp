#include "UI/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace pm::WindowAccessible {

namespace {

// Asked for each class of an object's hierarchy, the most derived first: reaching "QWidget"
// means no class of Qt's with a role of its own came before.
QAccessibleInterface* window(const QString& className, QObject* object)
{
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(window);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pm::WindowAccessible
