#include "UI/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pm {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

void Pasteboard::setString(const QString& text)
{
    // QClipboard::setText would add no other type either, but the MIME data says so outright.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

QString Pasteboard::string() const
{
    return QGuiApplication::clipboard()->text();
}

QStringList Pasteboard::types() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

} // namespace pm
