#include "UI/ActivityListModel.h"

#include "UI/ActivityLogViewModel.h"

namespace pm {

namespace {

// Days carry 0; entries carry their day's number + 1. Days are numbered in order from the
// first one listed, and the number stays when older days leave, so that the persistent
// indexes of the entries below them (the selection's) still name their rows.
constexpr quintptr kDayRow = 0;

} // namespace

ActivityListModel::ActivityListModel(const ActivityLogViewModel& viewModel, QObject* parent)
    : QAbstractItemModel(parent)
    , m_viewModel(viewModel)
{
    connect(&m_viewModel, &ActivityLogViewModel::visibleEntriesChanged, this, &ActivityListModel::follow);
    follow();
}

void ActivityListModel::follow()
{
    const QList<ActivityDay>& days = m_viewModel.days();
    removeDroppedStart(days);
    if (onlyJoinsTheEnd(days)) {
        insertAtTheEnd(days);
        return;
    }
    beginResetModel();
    m_days = days;
    indexRows();
    endResetModel();
}

// The log drops its oldest entries: their rows go, and the rows that stay keep their
// selection and the view its place.
void ActivityListModel::removeDroppedStart(const QList<ActivityDay>& days)
{
    if (days.isEmpty() || days.first().entries.isEmpty())
        return;
    const auto first = m_rows.constFind(days.first().entries.first().id);
    if (first == m_rows.constEnd())
        return;
    const auto [day, row] = *first;
    if (days.first().start != m_days[day].start)
        return;
    // The ids are indexed again before each removal ends: the views look rows up meanwhile.
    if (day > 0) {
        beginRemoveRows({}, 0, day - 1);
        m_days.remove(0, day);
        m_firstDay += quintptr(day);
        indexRows();
        endRemoveRows();
    }
    if (row > 0) {
        beginRemoveRows(index(0, 0), 0, row - 1);
        m_days.first().entries.remove(0, row);
        indexRows();
        endRemoveRows();
    }
}

void ActivityListModel::indexRows()
{
    m_rows.clear();
    for (int day = 0; day < m_days.size(); ++day) {
        for (int row = 0; row < m_days[day].entries.size(); ++row)
            m_rows.insert(m_days[day].entries[row].id, {day, row});
    }
}

bool ActivityListModel::onlyJoinsTheEnd(const QList<ActivityDay>& days) const
{
    if (m_days.isEmpty() || days.size() < m_days.size())
        return false;
    const qsizetype last = m_days.size() - 1;
    for (qsizetype day = 0; day <= last; ++day) {
        const QList<ActivityEntry>& before = m_days[day].entries;
        const QList<ActivityEntry>& now = days[day].entries;
        if (days[day].start != m_days[day].start || now.size() < before.size()
            || (day < last && now.size() != before.size()))
            return false;
        // Entries never change once recorded: the same ids are the same rows.
        for (qsizetype row = 0; row < before.size(); ++row) {
            if (now[row].id != before[row].id)
                return false;
        }
    }
    return true;
}

void ActivityListModel::insertAtTheEnd(const QList<ActivityDay>& days)
{
    const int last = int(m_days.size()) - 1;
    const int had = int(m_days[last].entries.size());
    const int has = int(days[last].entries.size());
    if (has > had) {
        beginInsertRows(index(last, 0), had, has - 1);
        m_days[last].entries = days[last].entries;
        for (int row = had; row < has; ++row)
            m_rows.insert(m_days[last].entries[row].id, {last, row});
        endInsertRows();
    }
    if (days.size() > m_days.size()) {
        beginInsertRows({}, int(m_days.size()), int(days.size()) - 1);
        for (int day = int(m_days.size()); day < days.size(); ++day) {
            m_days.append(days[day]);
            for (int row = 0; row < days[day].entries.size(); ++row)
                m_rows.insert(days[day].entries[row].id, {day, row});
        }
        endInsertRows();
    }
}

const ActivityEntry* ActivityListModel::entry(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kDayRow)
        return nullptr;
    return &m_days[dayOf(index)].entries[index.row()];
}

QModelIndex ActivityListModel::indexOf(const QUuid& id) const
{
    const auto found = m_rows.constFind(id);
    if (found == m_rows.constEnd())
        return {};
    return createIndex(found->second, 0, entryTag(found->first));
}

quintptr ActivityListModel::entryTag(int day) const
{
    return m_firstDay + quintptr(day) + 1;
}

int ActivityListModel::dayOf(const QModelIndex& entry) const
{
    return int(entry.internalId() - 1 - m_firstDay);
}

bool ActivityListModel::isDay(const QModelIndex& index) const
{
    return index.isValid() && index.internalId() == kDayRow;
}

QModelIndex ActivityListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_days.size() ? createIndex(row, 0, kDayRow) : QModelIndex();
    if (!isDay(parent) || row >= m_days[parent.row()].entries.size())
        return {};
    return createIndex(row, 0, entryTag(parent.row()));
}

QModelIndex ActivityListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kDayRow)
        return {};
    return createIndex(dayOf(child), 0, kDayRow);
}

int ActivityListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_days.size());
    return isDay(parent) ? int(m_days[parent.row()].entries.size()) : 0;
}

int ActivityListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (isDay(index))
        return m_days[index.row()].title();
    const ActivityEntry* shown = entry(index);
    return shown ? QVariant(shown->message) : QVariant();
}

Qt::ItemFlags ActivityListModel::flags(const QModelIndex& index) const
{
    if (isDay(index))
        return Qt::ItemIsEnabled;
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace pm
