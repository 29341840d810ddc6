#include "MainWindow/Frame/SheetSlot.h"

namespace pm {

SheetSlot::SheetSlot(std::function<void()> clear, QObject* parent) : QObject(parent), m_clear(std::move(clear)) {}

SheetSlot::~SheetSlot()
{
    // Going with the window: the dialog goes without being answered, so that nothing it
    // calls on closing reaches what is being torn down.
    delete m_dialog.data();
}

void SheetSlot::follow(const std::optional<QString>& key, const std::function<QDialog*()>& build)
{
    if (key == m_key)
        return;
    close();
    m_key = key;
    if (!key)
        return;
    QDialog* dialog = build();
    if (!dialog) {
        clearLater();
        return;
    }
    m_dialog = dialog;
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // Only the dialog of the request still shown takes it back.
        if (m_dialog != dialog)
            return;
        m_dialog = nullptr;
        dialog->deleteLater();
        m_key.reset();
        m_clear();
    });
    dialog->open();
}

void SheetSlot::close()
{
    QDialog* dialog = m_dialog;
    m_dialog = nullptr;
    m_key.reset();
    if (!dialog)
        return;
    dialog->disconnect(this);
    dialog->close();
    // It may be the dialog whose own button led here.
    dialog->deleteLater();
}

void SheetSlot::clearLater()
{
    const std::optional<QString> key = m_key;
    QMetaObject::invokeMethod(
        this,
        [this, key] {
            if (m_key == key && !m_dialog) {
                m_key.reset();
                m_clear();
            }
        },
        Qt::QueuedConnection);
}

} // namespace pm
