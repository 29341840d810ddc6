/*
 * Runs the Activity window's view model against a log kept in memory, following one long session:
 * entries arrive, filters change, rows are selected and copied, details open and close, and the
 * log is cleared. Each step starts from the state the previous one left, so steps can't be moved
 * or removed on their own. The results are read right after each call, without turning the main
 * loop, so the model has to follow the log and its own setters at once.
 */
#include "SelfTests/Activity/ActivityViewModelChecks.h"

#include "Activity/ActivityLog.h"
#include "Activity/ActivityText.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/Pasteboard.h"

namespace pm {

namespace {

using Level = ActivityEntry::Level;

// For selections and expanded rows, where order has no meaning.
QSet<QUuid> idSet(const QList<ActivityEntry>& entries)
{
    const QList<QUuid> ids = ActivityChecks::ids(entries);
    return QSet<QUuid>(ids.begin(), ids.end());
}

// What Edit → Copy would put on the pasteboard, as text; empty when nothing.
QString copiedText(const ActivityLogViewModel& model)
{
    const QList<PasteboardItem> items = model.pasteboardItems();
    return items.isEmpty() ? QString() : QString::fromUtf8(items.first().data(QString(Pasteboard::kPlainText)));
}

// Starts from the model's current filter, so the search text and category stay as they are.
void setMinimumLevel(ActivityLogViewModel& model, Level level)
{
    ActivityFilter filter = model.filter();
    filter.minimumLevel = level;
    model.setFilter(filter);
}

} // namespace

void ActivityViewModelChecks::checkViewModel()
{
    const QList<ActivityEntry>& e = viewEntries();
    std::unique_ptr<ActivityLog> log = quietLog(nullptr, 5000, 1000);
    // Declared after the log it refers to, and so destroyed before it.
    ActivityLogViewModel model(*log);
    if (!model.isLogEmpty() || !model.visibleEntries().isEmpty() || !model.days().isEmpty())
        fail(QStringLiteral("a new model isn't empty"));
    if (model.hasStore() || model.log().store())
        fail(QStringLiteral("a log without a file offers to show it"));

    // Collects the requests in order, so that a missing, extra or misplaced one shows.
    QList<QUuid> scrolledTo;
    const QMetaObject::Connection scrolling = QObject::connect(
        &model, &ActivityLogViewModel::scrollRequested, &model, [&scrolledTo](const QUuid& id) { scrolledTo.append(id); });
    // The model should follow new entries only while the end of the list is in view. Entry 0 opens
    // an empty list and scrolls. With 0 on screen, 1 scrolls; with no rows on screen, 2 doesn't.
    // With 2 on screen, 3 scrolls, but the rows aren't updated afterwards, so 3 isn't in view when
    // 4 arrives and 4 doesn't scroll.
    log->record(e[0]);
    model.setRowsOnScreen({e[0].id});
    log->record(e[1]);
    model.setRowsOnScreen({});
    log->record(e[2]);
    model.setRowsOnScreen({e[2].id});
    log->record(e[3]);
    log->record(e[4]);
    if (scrolledTo != QList<QUuid>{e[0].id, e[1].id, e[3].id})
        fail(QStringLiteral("scrolled to %1 entries, expected 3").arg(scrolledTo.size()));
    model.setRowsOnScreen({});

    if (model.isLogEmpty() || ids(model.visibleEntries()) != ids(e))
        fail(QStringLiteral("visible entries"));
    if (model.days().size() != 1 || model.days().first().entries != model.visibleEntries())
        fail(QStringLiteral("one day of entries"));
    model.setFilter({{}, ActivityEntry::Category::recording, Level::info});
    if (ids(model.visibleEntries()) != ids({e[1], e[2]}))
        fail(QStringLiteral("category filter"));
    // A search without results must be told apart from an empty log: nothing is visible, yet
    // isLogEmpty() stays false.
    model.setFilter({QStringLiteral("no such entry"), ActivityEntry::Category::recording, Level::info});
    if (!model.visibleEntries().isEmpty() || !model.days().isEmpty() || model.isLogEmpty())
        fail(QStringLiteral("an empty search result"));
    model.setFilter({});
    if (model.visibleEntries().size() != 5 || model.filter() != ActivityFilter{QString(), std::nullopt, Level::info})
        fail(QStringLiteral("filters reset"));

    // A set carries no order, so the copied text has to take it from the list: 0 before 3.
    model.setSelection(idSet({e[3], e[0]}));
    if (copiedText(model) != ActivityText::lines({e[0], e[3]}))
        fail(QStringLiteral("copying the selection, in the list's order"));
    // Entry 0 is still selected but hidden by the level, so only entry 3 is copied.
    setMinimumLevel(model, Level::error);
    if (copiedText(model) != ActivityText::lines({e[3]}))
        fail(QStringLiteral("copying the visible selection"));
    // Now the one selected entry is hidden. With no visible selection, copying falls back to all
    // that is shown, entries 1 to 3, and the help text has to announce the same 3.
    setMinimumLevel(model, Level::success);
    model.setSelection({e[0].id});
    if (copiedText(model) != ActivityText::lines({e[1], e[2], e[3]}))
        fail(QStringLiteral("copying all visible entries"));
    if (model.copyHelp() != QLatin1String("Copy the 3 entries shown as text"))
        fail(QStringLiteral("copy help: ") + model.copyHelp());
    model.setSelection({e[1].id});
    if (model.copyHelp() != QLatin1String("Copy the 1 entry selected as text"))
        fail(QStringLiteral("copy help: ") + model.copyHelp());
    if (model.pasteboardItems().size() != 1)
        fail(QStringLiteral("Edit → Copy has nothing to copy"));

    model.setFilter({});
    if (!model.hasDetails({e[1].id}) || model.hasDetails({e[0].id}))
        fail(QStringLiteral("entries with details"));
    model.toggleDetails({e[1].id});
    if (model.expandedIDs() != QSet<QUuid>{e[1].id})
        fail(QStringLiteral("expanding details"));
    // Entry 1 is open and 3 is closed. A mixed group opens completely; only a group that is fully
    // open, as in the next step, is closed.
    model.toggleDetails(idSet({e[1], e[3]}));
    if (model.expandedIDs() != idSet({e[1], e[3]}))
        fail(QStringLiteral("expanding what's partly expanded"));
    model.toggleDetails(idSet({e[1], e[3]}));
    if (!model.expandedIDs().isEmpty())
        fail(QStringLiteral("collapsing details"));
    // Opens details once more, so that clearing has an expanded row to forget.
    model.toggleDetails({e[3].id});
    model.clear();
    if (!log->entries().isEmpty() || !model.visibleEntries().isEmpty() || !model.isLogEmpty())
        fail(QStringLiteral("clearing from the view"));
    if (!model.selection().isEmpty() || !model.expandedIDs().isEmpty())
        fail(QStringLiteral("selection and details kept after clearing"));
    // The connection writes to a local list that is destroyed before the model, so it must not
    // outlast this function.
    QObject::disconnect(scrolling);
}

} // namespace pm
