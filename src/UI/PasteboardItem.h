#pragma once
// One thing put on a pasteboard, offered in several MIME types: each type's bytes, kept in the
// order the types were first set, which is the order a reader is offered them (the richest
// form first). A value; any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pm {

class PasteboardItem {
public:
    // Setting a type again replaces its bytes and keeps its place.
    void setData(const QString& type, const QByteArray& data);

    QStringList types() const;
    // Empty when the item has no such type.
    QByteArray data(const QString& type) const;

    bool operator==(const PasteboardItem&) const = default;

private:
    struct Form {
        QString type;
        QByteArray data;
        bool operator==(const Form&) const = default;
    };
    QList<Form> m_forms;
};

} // namespace pm
