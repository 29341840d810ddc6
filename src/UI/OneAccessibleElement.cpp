/*
 * Registers one accessibility factory that answers for widget classes by name and gives their
 * widgets an element without children. install() adds names to a shared set, which the factory
 * looks up on each request.
 */
#include "UI/OneAccessibleElement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QString>
#include <QWidget>

namespace pm::OneAccessibleElement {

namespace {

class Element : public QAccessibleWidget {
public:
    explicit Element(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // An unset property gives an empty string.
        if (kind == QAccessible::Value)
            return widget()->property(kValueProperty).toString();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

QSet<QString>& classes()
{
    static QSet<QString> names;
    return names;
}

// Qt asks with the object's class name and then its base classes' names, which is how subclasses
// match. Null lets Qt go on looking.
QAccessibleInterface* element(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && classes().contains(className))
        return new Element(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void install(const char* className)
{
    // The static runs its initialiser once, so the factory is registered once however many classes
    // are added.
    static const bool installed = [] {
        QAccessible::installFactory(element);
        return true;
    }();
    Q_UNUSED(installed);
    classes().insert(QString::fromLatin1(className));
}

} // namespace pm::OneAccessibleElement
