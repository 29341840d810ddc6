#pragma once
// The state behind the Activity window's Log tab: the entries that pass the filter, grouped by
// day, the selection, the expanded details, copying as text, clearing the log and showing its
// file. Follows the log it is given; owns the search index and the look for the file, which
// waits for the log's writes on a worker. Main thread.

#include "Activity/ActivityDay.h"
#include "Activity/ActivityFilter.h"
#include "Activity/ActivitySearchIndex.h"
#include "Foundation/BackgroundWork.h"
#include "UI/PasteboardItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class ActivityLog;

class ActivityLogViewModel : public QObject {
    Q_OBJECT

public:
    // Shows the log's present entries when this returns.
    explicit ActivityLogViewModel(ActivityLog& log, QObject* parent = nullptr);

    ActivityLog& log() const { return m_log; }
    // Whether the log has files, which "Show Log File" reveals.
    bool hasStore() const;

    const ActivityFilter& filter() const { return m_filter; }
    void setFilter(const ActivityFilter& filter);
    const QSet<QUuid>& selection() const { return m_selection; }
    void setSelection(const QSet<QUuid>& selection);
    const QSet<QUuid>& expandedIDs() const { return m_expandedIDs; }
    bool isConfirmingClear() const { return m_isConfirmingClear; }
    void setConfirmingClear(bool confirming);

    const QList<ActivityEntry>& visibleEntries() const { return m_visibleEntries; }
    const QList<ActivityDay>& days() const { return m_days; }
    bool isLogEmpty() const { return m_isLogEmpty; }

    // Written by the list only: the entries whose rows are in view.
    const QSet<QUuid>& rowsOnScreen() const { return m_rowsOnScreen; }
    void setRowsOnScreen(const QSet<QUuid>& ids) { m_rowsOnScreen = ids; }

    const ActivitySearchIndex& searchIndex() const { return m_searchIndex; }

    // Empties the log and its files, then the selection and the expanded details.
    void clear();
    // The selected shown entries, else every shown one, as text on the general pasteboard.
    void copy();
    // The shown entries among the ids, in list order.
    void copy(const QSet<QUuid>& ids);
    QString copyHelp() const;
    // Collapses the ids when all are expanded, else expands them all.
    void toggleDetails(const QSet<QUuid>& ids);
    bool hasDetails(const QSet<QUuid>& ids) const;
    // What the Edit menu's Copy puts on the pasteboard: none when nothing is shown.
    QList<PasteboardItem> pasteboardItems() const;
    // Once the log is written (waited for in the background), shows its newest file, else
    // opens its folder.
    void showLogFile();

Q_SIGNALS:
    void filterChanged();
    void selectionChanged();
    void expandedIDsChanged();
    void confirmingClearChanged();
    // The shown entries and their days are about to change, then have changed, together.
    void visibleEntriesAboutToChange();
    void visibleEntriesChanged();
    void logEmptyChanged();
    // The list should bring the entry's row to its bottom, once it has taken in the rows.
    void scrollRequested(const QUuid& id);

private:
    void update();
    std::optional<bool> followArrivals(const QList<ActivityEntry>& entries);
    QList<ActivityEntry> selectedVisibleEntries() const;
    // The selected shown entries, else every shown one.
    QList<ActivityEntry> copiedEntries() const;
    QList<ActivityEntry> shownAmong(const QSet<QUuid>& ids) const;
    static void put(const QList<ActivityEntry>& entries);

    ActivityLog& m_log;
    ActivityFilter m_filter;
    QSet<QUuid> m_selection;
    QSet<QUuid> m_expandedIDs;
    bool m_isConfirmingClear = false;
    QList<ActivityEntry> m_visibleEntries;
    QList<QUuid> m_loggedIDs;   // the log's entries at the last update, oldest first
    QList<ActivityDay> m_days;
    bool m_isLogEmpty = true;
    QSet<QUuid> m_rowsOnScreen;
    ActivitySearchIndex m_searchIndex;
    BackgroundWork m_showing{QStringLiteral("activity log file")};  // last: joined before the rest goes
};

} // namespace pm
