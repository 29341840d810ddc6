#include "Settings/SettingsPane.h"

#include "Settings/PaneHeight.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace pm {

namespace {

constexpr int kNoScreenHeight = 660;
constexpr int kLeastHeight = 360;
constexpr int kScreenMargin = 140;

} // namespace

int SettingsPane::maxHeight(std::optional<int> availableHeight)
{
    if (!availableHeight)
        return kNoScreenHeight;
    return std::max(*availableHeight - kScreenMargin, kLeastHeight);
}

int SettingsPane::maxHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return maxHeight(screen ? std::optional<int>(screen->availableGeometry().height()) : std::nullopt);
}

SettingsPane::SettingsPane(QWidget* content, QWidget* parent)
    : SettingsPane(content, maxHeight(), parent)
{
}

SettingsPane::SettingsPane(QWidget* content, int maxHeight, QWidget* parent)
    : QScrollArea(parent)
    , m_maxHeight(maxHeight)
    , m_height(new PaneHeight(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A container: Tab goes to its controls, which it scrolls into sight.
    setFocusPolicy(Qt::NoFocus);
    // The pane sizes the content itself, to its natural height rather than the viewport's.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setWidget(content);
    content->installEventFilter(this);
    connect(m_height, &PaneHeight::valueChanged, this, &SettingsPane::fit);
    fit();
    // Measured after the content's own set-up has run, as its first layout would be.
    QMetaObject::invokeMethod(this, &SettingsPane::measure, Qt::QueuedConnection);
}

bool SettingsPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        measure();
    return QScrollArea::eventFilter(watched, event);
}

bool SettingsPane::viewportEvent(QEvent* event)
{
    // A scroll bar coming or going changes the width the content has.
    if (event->type() == QEvent::Resize)
        placeContent();
    // A content without a layout of its own asks its parent, the viewport, to lay it out again.
    else if (event->type() == QEvent::LayoutRequest)
        measure();
    return QScrollArea::viewportEvent(event);
}

int SettingsPane::naturalHeight(int width) const
{
    const QWidget* content = widget();
    const int forWidth = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
    return forWidth >= 0 ? forWidth : content->sizeHint().height();
}

void SettingsPane::measure()
{
    if (!widget())
        return;
    m_height->setValue(naturalHeight(kWidth - 2 * frameWidth()));
    placeContent();
}

void SettingsPane::fit()
{
    setFixedSize(kWidth, std::min(m_maxHeight, m_height->value().value_or(kUnmeasuredHeight)));
}

void SettingsPane::placeContent()
{
    if (QWidget* content = widget())
        content->resize(viewport()->width(), naturalHeight(viewport()->width()));
}

} // namespace pm
