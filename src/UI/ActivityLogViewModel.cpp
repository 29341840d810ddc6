#include "UI/ActivityLogViewModel.h"

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "Activity/ActivityText.h"
#include "App/FileManager.h"
#include "UI/Pasteboard.h"

#include <QDir>
#include <QFileInfo>

namespace pm {

namespace {

PasteboardItem textItem(const QList<ActivityEntry>& entries)
{
    PasteboardItem item;
    item.setData(QString(Pasteboard::kPlainText), ActivityText::lines(entries).toUtf8());
    return item;
}

} // namespace

ActivityLogViewModel::ActivityLogViewModel(ActivityLog& log, QObject* parent)
    : QObject(parent)
    , m_log(log)
{
    connect(&m_log, &ActivityLog::entriesChanged, this, &ActivityLogViewModel::update);
    update();
}

bool ActivityLogViewModel::hasStore() const
{
    return m_log.store() != nullptr;
}

void ActivityLogViewModel::setFilter(const ActivityFilter& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    Q_EMIT filterChanged();
    m_loggedIDs.clear();
    update();
}

void ActivityLogViewModel::setSelection(const QSet<QUuid>& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void ActivityLogViewModel::setConfirmingClear(bool confirming)
{
    if (confirming == m_isConfirmingClear)
        return;
    m_isConfirmingClear = confirming;
    Q_EMIT confirmingClearChanged();
}

void ActivityLogViewModel::update()
{
    const QList<ActivityEntry>& entries = m_log.entries();
    const bool follows = m_visibleEntries.isEmpty() || m_rowsOnScreen.contains(m_visibleEntries.last().id);
    if (entries.isEmpty() != m_isLogEmpty) {
        m_isLogEmpty = entries.isEmpty();
        Q_EMIT logEmptyChanged();
    }
    const std::optional<bool> followed = followArrivals(entries);
    if (followed == false)
        return;
    if (!followed) {
        m_loggedIDs.clear();
        m_loggedIDs.reserve(entries.size());
        for (const ActivityEntry& entry : entries)
            m_loggedIDs.append(entry.id);
        QList<ActivityEntry> shown = m_filter.apply(entries, m_searchIndex);
        m_searchIndex.prune(entries);
        if (shown == m_visibleEntries)
            return;
        Q_EMIT visibleEntriesAboutToChange();
        m_visibleEntries = std::move(shown);
        m_days = ActivityDay::group(m_visibleEntries);
    }
    Q_EMIT visibleEntriesChanged();
    if (follows && !m_visibleEntries.isEmpty())
        Q_EMIT scrollRequested(m_visibleEntries.last().id);
}

// The log drops its oldest entries and appends new ones; anything else (history, a clear, a
// new filter) is taken in whole. Filters only what arrived: whether the shown entries changed,
// none when it wasn't that.
std::optional<bool> ActivityLogViewModel::followArrivals(const QList<ActivityEntry>& entries)
{
    if (m_loggedIDs.isEmpty() || entries.isEmpty())
        return std::nullopt;
    qsizetype newest = entries.size() - 1;
    while (newest >= 0 && entries[newest].id != m_loggedIDs.last())
        --newest;
    const qsizetype dropped = m_loggedIDs.size() - (newest + 1);
    if (newest < 0 || dropped < 0 || entries.first().id != m_loggedIDs[dropped])
        return std::nullopt;
    const QSet<QUuid> gone(m_loggedIDs.cbegin(), m_loggedIDs.cbegin() + dropped);
    qsizetype hidden = 0;
    while (hidden < m_visibleEntries.size() && gone.contains(m_visibleEntries[hidden].id))
        ++hidden;
    const QList<ActivityEntry> arrived = entries.sliced(newest + 1);
    m_loggedIDs.remove(0, dropped);
    for (const ActivityEntry& entry : arrived)
        m_loggedIDs.append(entry.id);
    if (dropped > 0)
        m_searchIndex.prune(entries);
    const QList<ActivityEntry> shown = m_filter.apply(arrived, m_searchIndex);
    if (hidden == 0 && shown.isEmpty())
        return false;
    Q_EMIT visibleEntriesAboutToChange();
    m_visibleEntries.remove(0, hidden);
    m_visibleEntries.append(shown);
    ActivityDay::dropFirst(m_days, hidden);
    ActivityDay::append(m_days, shown);
    return true;
}

void ActivityLogViewModel::clear()
{
    m_log.clear();
    setSelection({});
    if (!m_expandedIDs.isEmpty()) {
        m_expandedIDs.clear();
        Q_EMIT expandedIDsChanged();
    }
}

QList<ActivityEntry> ActivityLogViewModel::shownAmong(const QSet<QUuid>& ids) const
{
    QList<ActivityEntry> entries;
    if (ids.isEmpty())
        return entries;
    for (const ActivityEntry& entry : m_visibleEntries) {
        if (ids.contains(entry.id))
            entries.append(entry);
    }
    return entries;
}

QList<ActivityEntry> ActivityLogViewModel::selectedVisibleEntries() const
{
    return shownAmong(m_selection);
}

QList<ActivityEntry> ActivityLogViewModel::copiedEntries() const
{
    QList<ActivityEntry> selected = selectedVisibleEntries();
    return selected.isEmpty() ? m_visibleEntries : selected;
}

void ActivityLogViewModel::put(const QList<ActivityEntry>& entries)
{
    if (entries.isEmpty())
        return;
    Pasteboard& pasteboard = Pasteboard::general();
    pasteboard.clear();
    pasteboard.write(textItem(entries));
}

void ActivityLogViewModel::copy()
{
    put(copiedEntries());
}

void ActivityLogViewModel::copy(const QSet<QUuid>& ids)
{
    put(shownAmong(ids));
}

QString ActivityLogViewModel::copyHelp() const
{
    const qsizetype selected = selectedVisibleEntries().size();
    if (selected == 1)
        return tr("Copy the 1 entry selected as text");
    if (selected > 1) {
        //: %1 = how many entries are selected
        return tr("Copy the %1 entries selected as text").arg(selected);
    }
    if (m_visibleEntries.size() == 1)
        return tr("Copy the 1 entry shown as text");
    //: %1 = how many entries the list shows
    return tr("Copy the %1 entries shown as text").arg(m_visibleEntries.size());
}

void ActivityLogViewModel::toggleDetails(const QSet<QUuid>& ids)
{
    if (ids.isEmpty())
        return;
    if (m_expandedIDs.contains(ids))
        m_expandedIDs.subtract(ids);
    else
        m_expandedIDs.unite(ids);
    Q_EMIT expandedIDsChanged();
}

bool ActivityLogViewModel::hasDetails(const QSet<QUuid>& ids) const
{
    const QList<ActivityEntry> entries = shownAmong(ids);
    return std::any_of(entries.begin(), entries.end(),
                       [](const ActivityEntry& entry) { return entry.details.has_value(); });
}

QList<PasteboardItem> ActivityLogViewModel::pasteboardItems() const
{
    const QList<ActivityEntry> entries = copiedEntries();
    if (entries.isEmpty())
        return {};
    return {textItem(entries)};
}

void ActivityLogViewModel::showLogFile()
{
    const std::shared_ptr<ActivityStore>& store = m_log.store();
    if (!store)
        return;
    // The wait for what is on its way, and the look at the folder, are the worker's.
    struct Shown {
        std::optional<QString> file;  // else the folder
    };
    m_showing.start<Shown>(
        [store](const std::stop_token&) {
            store->waitUntilWritten();
            for (const QString& file : {store->currentFilePath(), store->previousFilePath()}) {
                if (QFileInfo::exists(file))
                    return Shown{file};
            }
            QDir().mkpath(store->directory());
            return Shown{};
        },
        [directory = store->directory()](const Shown& shown) {
            if (shown.file)
                FileManager::showItems({*shown.file});
            else
                FileManager::openFolder(directory);
        });
}

} // namespace pm
