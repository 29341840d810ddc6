#pragma once
// The main window itself: a QMainWindow that hides when closed (it is made once and kept),
// remembers its frame in the user defaults, and hands drags, drops, closing and activation
// to its controller. Owns its widgets; the handlers are the controller's. Main thread.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

class QMimeData;

namespace pm {

class UserDefaults;

class MainWindowFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 650;

    struct Handlers {
        // Whether the drag may drop here.
        std::function<bool(const QMimeData* data)> dragEntered;
        std::function<void()> dragEnded;
        // Whether the drop was taken.
        std::function<bool(const QMimeData* data)> dropped;
        std::function<void()> closing;
        std::function<void()> becameKey;
    };

    MainWindowFrame(UserDefaults& defaults, Handlers handlers, QWidget* parent = nullptr);

    // The saved frame when there is one on a screen, else the default size centred on the
    // primary screen.
    void restoreFrame();
    void saveFrame();
    // The areas Tab reads one after the other; see ReadingOrder.
    void setReadingOrder(const QList<QWidget*>& areas);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    UserDefaults& m_defaults;
    Handlers m_handlers;
    QList<QPointer<QWidget>> m_readingOrder;
    // A burst of moves and resizes is saved once.
    QTimer m_save;
};

} // namespace pm
