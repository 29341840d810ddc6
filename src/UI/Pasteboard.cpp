/*
 * Puts one interface over two stores: the desktop's clipboard and an item held in memory. Each
 * access branches on m_inMemory, fixed at construction, and writeString() goes through write(), so
 * both kinds share its path.
 */
#include "UI/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <map>
#include <memory>

namespace pm {

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard(false);
    return pasteboard;
}

Pasteboard& Pasteboard::named(const QString& name)
{
    static std::map<QString, std::unique_ptr<Pasteboard>> pasteboards;
    // For a new name, operator[] inserts an empty pointer, which is filled just below.
    std::unique_ptr<Pasteboard>& pasteboard = pasteboards[name];
    // The constructor is private, so std::make_unique couldn't call it.
    if (!pasteboard)
        pasteboard.reset(new Pasteboard(true));
    return *pasteboard;
}

void Pasteboard::clear()
{
    if (m_inMemory)
        m_item = {};
    else
        QGuiApplication::clipboard()->clear();
}

void Pasteboard::writeString(const QString& text)
{
    PasteboardItem item;
    item.setData(kPlainText, text.toUtf8());
    write(item);
}

void Pasteboard::write(const PasteboardItem& item)
{
    if (m_inMemory) {
        m_item = item;
        return;
    }
    // QMimeData lists its formats in the order they were first set, and the X11 clipboard
    // advertises its targets in that order.
    auto* data = new QMimeData;
    for (const QString& type : item.types())
        data->setData(type, item.data(type));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QStringList Pasteboard::types() const
{
    if (m_inMemory)
        return m_item.types();
    // Qt may return null here, which counts as holding nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

QByteArray Pasteboard::data(const QString& type) const
{
    if (m_inMemory)
        return m_item.data(type);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(type) : QByteArray();
}

} // namespace pm
