/*
 * Restores and saves the window's frame, steers Tab through a given list of areas, and passes
 * closing, activation and drags to handlers. Moves and resizes of the visible window start a
 * delayed save; closing saves at once. Any handler may be empty: a missing drag or drop handler
 * refuses, the others are skipped.
 */
#include "MainWindow/Frame/MainWindowFrame.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "UI/CloseKeys.h"
#include "UI/ReadingOrder.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QScreen>

namespace pm {

namespace {

// Counted from the last move or resize, since each one restarts the timer: changes at 0, 200 and
// 400 ms are saved once, at 900 ms.
constexpr int kSaveDelayMilliseconds = 500;

} // namespace

MainWindowFrame::MainWindowFrame(UserDefaults& defaults, Handlers handlers, QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
    , m_handlers(std::move(handlers))
{
    setAcceptDrops(true);
    CloseKeys::add(*this, CloseKeys::Keys::closeShortcut);
    m_save.setSingleShot(true);
    m_save.setInterval(kSaveDelayMilliseconds);
    connect(&m_save, &QTimer::timeout, this, &MainWindowFrame::saveFrame);
}

void MainWindowFrame::restoreFrame()
{
    // Set first, so that a missing or refused saved frame leaves the default size to centre: on an
    // available area of 1920 by 1040 at the origin, 1000 by 650 goes to (460, 195).
    resize(kWidth, kHeight);
    const std::optional<QByteArray> saved = m_defaults.data(QString::fromLatin1(SettingsKeys::mainWindowFrame));
    // restoreGeometry moves a frame saved on a screen that is gone onto one that is there.
    if (saved && restoreGeometry(*saved))
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindowFrame::saveFrame()
{
    // Drops a queued save, which this one makes needless.
    m_save.stop();
    m_defaults.setData(QString::fromLatin1(SettingsKeys::mainWindowFrame), saveGeometry());
}

void MainWindowFrame::setReadingOrder(const QList<QWidget*>& areas)
{
    m_readingOrder.clear();
    for (QWidget* area : areas)
        m_readingOrder.append(area);
}

bool MainWindowFrame::focusNextPrevChild(bool next)
{
    QList<QWidget*> areas;
    // An area destroyed since is passed on as null in its place.
    for (const QPointer<QWidget>& area : m_readingOrder)
        areas.append(area.data());
    if (QWidget* to = ReadingOrder::next(*this, areas, focusWidget(), next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindowFrame::closeEvent(QCloseEvent* event)
{
    saveFrame();
    // Accepted, the close only hides the window (the next show brings the same one back); an
    // ignored close would also refuse the application's quit, which closes every window first.
    QMainWindow::closeEvent(event);
    if (m_handlers.closing)
        m_handlers.closing();
}

void MainWindowFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Losing activation sends the same event, hence the check for being active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_handlers.becameKey)
        m_handlers.becameKey();
}

void MainWindowFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Moves made while the window is hidden, such as those of restoreFrame() before the first
    // show, save nothing.
    if (isVisible())
        m_save.start();
}

void MainWindowFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible())
        m_save.start();
}

void MainWindowFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_handlers.dragEntered && m_handlers.dragEntered(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindowFrame::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void MainWindowFrame::dragLeaveEvent(QDragLeaveEvent* event)
{
    QMainWindow::dragLeaveEvent(event);
    // Qt sends no leave event after a drop, so a drop is reported through the dropped handler
    // only.
    if (m_handlers.dragEnded)
        m_handlers.dragEnded();
}

void MainWindowFrame::dropEvent(QDropEvent* event)
{
    if (m_handlers.dropped && m_handlers.dropped(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace pm
