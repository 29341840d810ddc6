#pragma once
// One sheet of the main window, shown while its request names something: a window-modal
// dialog opened for the request, kept while the same request stays, closed when the request
// goes or changes; the dialog closing by itself (Escape, the window manager) clears the
// request. Owns the dialog it opened. Main thread.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class SheetSlot : public QObject {
    Q_OBJECT

public:
    // `clear` takes the request back (sets it to none).
    explicit SheetSlot(std::function<void()> clear, QObject* parent = nullptr);
    ~SheetSlot() override;

    // Follows the request named by `key`; `build` makes the dialog for a new one, or none,
    // which clears the request once control is back in the event loop.
    void follow(const std::optional<QString>& key, const std::function<QDialog*()>& build);

    QDialog* dialog() const { return m_dialog; }

private:
    void close();
    void clearLater();

    std::function<void()> m_clear;
    std::optional<QString> m_key;
    QPointer<QDialog> m_dialog;
};

} // namespace pm
