#include "UI/ActivityList.h"

#include "UI/ActivityListModel.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/ActivityRowDelegate.h"
#include "UI/Pasteboard.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <utility>

namespace pm {

ActivityList::ActivityList(ActivityLogViewModel& viewModel, QWidget* parent)
    : QTreeView(parent)
    , m_viewModel(viewModel)
    , m_model(new ActivityListModel(viewModel, this))
{
    setAccessibleName(tr("Activity log"));
    // Without a frame of its own, the focus frame shows that the list has the keys: the style's
    // frame looks the same focused or not.
    setFrameShape(QFrame::NoFrame);
    setModel(m_model);
    setItemDelegate(new ActivityRowDelegate(viewModel, *m_model, this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    expandAll();
    connect(&m_viewModel, &ActivityLogViewModel::visibleEntriesAboutToChange, this, &ActivityList::notePlace);
    // After the item model has taken the change in, as it was connected first.
    connect(&m_viewModel, &ActivityLogViewModel::visibleEntriesChanged, this, &ActivityList::keepPlace);
    // A list taken in whole has no place to keep.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_place.reset(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        expandAll();
        takeModelSelection();
        noteRowsOnScreenLater();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid()) {
            for (int row = first; row <= last; ++row)
                expand(m_model->index(row, 0));
        }
        noteRowsOnScreenLater();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ActivityList::noteRowsOnScreenLater);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ActivityList::giveSelection);
    connect(&m_viewModel, &ActivityLogViewModel::selectionChanged, this, &ActivityList::takeModelSelection);
    connect(&m_viewModel, &ActivityLogViewModel::expandedIDsChanged, this, &ActivityList::relayout);
    connect(&m_viewModel, &ActivityLogViewModel::scrollRequested, this, &ActivityList::followNewestLater);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const QSet<QUuid> ids = actedOn(index);
        if (!ids.isEmpty())
            m_viewModel.toggleDetails(ids);
    });
    takeModelSelection();
}

QSet<QUuid> ActivityList::actedOn(const QModelIndex& index) const
{
    const ActivityEntry* entry = m_model->entry(index);
    if (!entry)
        return {};
    // A row of the selection acts for the whole selection, as the platform collects it.
    if (m_viewModel.selection().contains(entry->id))
        return m_viewModel.selection();
    return {entry->id};
}

void ActivityList::takeModelSelection()
{
    if (m_isSyncingSelection)
        return;
    m_isSyncingSelection = true;
    QItemSelection selection;
    for (const QUuid& id : m_viewModel.selection()) {
        const QModelIndex index = m_model->indexOf(id);
        if (index.isValid())
            selection.select(index, index);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_isSyncingSelection = false;
}

void ActivityList::giveSelection()
{
    if (m_isSyncingSelection)
        return;
    m_isSyncingSelection = true;
    QSet<QUuid> ids;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (const ActivityEntry* entry = m_model->entry(index))
            ids.insert(entry->id);
    }
    // Selected ids the filter hides stay selected, as the model keeps them.
    for (const QUuid& id : m_viewModel.selection()) {
        if (!m_model->indexOf(id).isValid())
            ids.insert(id);
    }
    m_viewModel.setSelection(ids);
    m_isSyncingSelection = false;
}

void ActivityList::relayout()
{
    scheduleDelayedItemsLayout();
    viewport()->update();
    noteRowsOnScreenLater();
}

// Noted while the rows are still laid out as shown: once the item model begins to remove rows,
// the tree drops its layout and can't tell which row is where until it lays them out again.
void ActivityList::notePlace()
{
    m_place.emplace(*this);
}

void ActivityList::keepPlace()
{
    if (!m_place)
        return;
    m_place->restore();
    m_place.reset();
}

// The newest row when the scroll is made: entries arriving several times in one turn are all
// in by then, and the rows on screen the model follows from are only noted after it.
void ActivityList::followNewestLater()
{
    if (std::exchange(m_isFollowPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_isFollowPending = false;
            const QList<ActivityEntry>& shown = m_viewModel.visibleEntries();
            const QModelIndex index = shown.isEmpty() ? QModelIndex() : m_model->indexOf(shown.last().id);
            if (!index.isValid())
                return;
            executeDelayedItemsLayout();
            scrollTo(index, QAbstractItemView::PositionAtBottom);
            noteRowsOnScreen();
        },
        Qt::QueuedConnection);
}

QSet<QUuid> ActivityList::idsOnScreen() const
{
    QSet<QUuid> ids;
    if (!isVisible())
        return ids;
    const QRect area = viewport()->rect();
    for (QModelIndex index = indexAt(area.topLeft()); index.isValid(); index = indexBelow(index)) {
        const QRect row = visualRect(index);
        if (row.top() > area.bottom())
            break;
        if (const ActivityEntry* entry = m_model->entry(index); entry && row.bottom() >= area.top())
            ids.insert(entry->id);
    }
    return ids;
}

void ActivityList::noteRowsOnScreen()
{
    m_isRowsNotePending = false;
    m_viewModel.setRowsOnScreen(idsOnScreen());
}

void ActivityList::noteRowsOnScreenLater()
{
    if (m_isRowsNotePending)
        return;
    m_isRowsNotePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_isRowsNotePending)
                return;
            executeDelayedItemsLayout();
            noteRowsOnScreen();
        },
        Qt::QueuedConnection);
}

QMenu* ActivityList::contextMenu(const QSet<QUuid>& ids, QWidget* parent)
{
    if (ids.isEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Copy"), this, [this, ids] { m_viewModel.copy(ids); });
    if (m_viewModel.hasDetails(ids)) {
        const bool allExpanded = m_viewModel.expandedIDs().contains(ids);
        menu->addAction(allExpanded ? tr("Hide Details") : tr("Show Details"), this,
                        [this, ids] { m_viewModel.toggleDetails(ids); });
    }
    return menu;
}

void ActivityList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const ActivityEntry* entry = m_model->entry(index);
    if (!entry)
        return;
    if (!m_viewModel.selection().contains(entry->id))
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    QMenu* menu = contextMenu(actedOn(index), this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ActivityList::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        const QList<PasteboardItem> items = m_viewModel.pasteboardItems();
        if (!items.isEmpty()) {
            Pasteboard::general().clear();
            Pasteboard::general().write(items.first());
        }
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ActivityList::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // Messages wrap to the width, so every row's height follows it.
    relayout();
}

void ActivityList::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    followNewestLater();
    noteRowsOnScreenLater();
}

void ActivityList::hideEvent(QHideEvent* event)
{
    QTreeView::hideEvent(event);
    m_isRowsNotePending = false;
    m_viewModel.setRowsOnScreen({});
}

void ActivityList::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    noteRowsOnScreenLater();
}

} // namespace pm
