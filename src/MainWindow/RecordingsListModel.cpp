/*
 * Keeps a flat list of rows in step with new contents while disturbing as few of them as possible.
 * A new list is compared with the old from both ends, and the stretch between is removed and
 * inserted. A hash from recording path to first row serves the lookups, so it has to be brought up
 * to date after rows shift and before hovers are dropped. Selections and hovers are found through
 * the same rows and hash.
 */
#include "MainWindow/RecordingsListModel.h"

#include "MainWindow/RowHover.h"

#include <QFileInfo>

namespace pm {

bool RecordingsListModel::Row::isSameRow(const Row& other) const
{
    if (kind != other.kind)
        return false;
    // Identity ignores contents that may change: a recording with a new title but the same path is
    // still the same row, to be refreshed rather than replaced.
    switch (kind) {
    case Kind::recording:
        return recording.url == other.recording.url;
    case Kind::day:
        return text == other.text;
    case Kind::notice:
        return text == other.text && detail == other.detail;
    case Kind::recorder:
    case Kind::header:
    case Kind::importing:
        return true;
    }
    return false;
}

RecordingsListModel::RecordingsListModel(QObject* parent)
    : QAbstractListModel(parent), m_recorderHover(new RowHover(this))
{
    m_rows = {Row{Kind::recorder, {}, {}, {}}, Row{Kind::header, {}, {}, {}}};
}

RecordingsListModel::~RecordingsListModel() = default;

// Example: old rows recorder, header, day, a, b and new rows day, x, b give same = 3 and oldEnd =
// newEnd = 4. Row 3 (a) is removed, x is inserted there, and b stays.
void RecordingsListModel::setRows(QList<Row> rows)
{
    // Rows that stay, before and after what changed, keep their index widgets and selection;
    // only the rows between are replaced (one recording changing moves few rows).
    const int newCount = kFixedRows + int(rows.size());
    const auto newRow = [&rows](int row) -> Row& { return rows[row - kFixedRows]; };
    int same = kFixedRows;
    while (same < m_rows.size() && same < newCount && m_rows[same].isSameRow(newRow(same)))
        ++same;
    int oldEnd = int(m_rows.size());
    int newEnd = newCount;
    // Stopping at `same` keeps the two matches from overlapping, so a row is never counted both as
    // head and as tail.
    while (oldEnd > same && newEnd > same && m_rows[oldEnd - 1].isSameRow(newRow(newEnd - 1))) {
        --oldEnd;
        --newEnd;
    }
    const auto refresh = [this, &newRow](int row, int shown) {
        if (m_rows[row] != newRow(shown)) {
            m_rows[row] = std::move(newRow(shown));
            Q_EMIT dataChanged(index(row), index(row));
        }
    };
    for (int row = kFixedRows; row < same; ++row)
        refresh(row, row);
    // The paths are gathered now, since removing the rows loses them.
    QStringList removed;
    for (int row = same; row < oldEnd; ++row) {
        if (m_rows[row].kind == Kind::recording)
            removed.append(m_rows[row].recording.url);
    }
    if (oldEnd > same) {
        beginRemoveRows({}, same, oldEnd - 1);
        m_rows.remove(same, oldEnd - same);
        endRemoveRows();
    }
    if (newEnd > same) {
        beginInsertRows({}, same, newEnd - 1);
        // Blank rows make the room and are filled before endInsertRows, when views start to read
        // them.
        m_rows.insert(same, newEnd - same, Row());
        for (int row = same; row < newEnd; ++row)
            m_rows[row] = std::move(newRow(row));
        endInsertRows();
    }
    // Only now do the tail rows stand at their new indexes, so the same number fits both lists.
    for (int row = newEnd; row < newCount; ++row)
        refresh(row, row);
    if (oldEnd > same || newEnd > same)
        reindexFrom(same);
    // Runs after the reindexing: a recording that only moved is found in the hash again and keeps
    // its hover.
    dropHovers(removed);
}

void RecordingsListModel::appendRows(const QList<Row>& rows)
{
    // An empty list would give beginInsertRows a last row below its first.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    m_rowOfRecording.reserve(m_rowOfRecording.size() + rows.size());
    for (int row = first; row < m_rows.size(); ++row) {
        if (m_rows[row].kind == Kind::recording && !m_rowOfRecording.contains(m_rows[row].recording.url))
            m_rowOfRecording.insert(m_rows[row].recording.url, row);
    }
}

void RecordingsListModel::reindexFrom(int first)
{
    // Rows above `first` kept their places; the first row of a path stays the one found.
    m_rowOfRecording.removeIf([first](const auto& entry) { return entry.value() >= first; });
    for (int row = first; row < m_rows.size(); ++row) {
        if (m_rows[row].kind == Kind::recording && !m_rowOfRecording.contains(m_rows[row].recording.url))
            m_rowOfRecording.insert(m_rows[row].recording.url, row);
    }
}

void RecordingsListModel::updateRecordings(const QList<RecordingLibrary::Item>& recordings)
{
    for (const RecordingLibrary::Item& recording : recordings) {
        const auto found = m_rowOfRecording.constFind(recording.url);
        // A recording without a row is skipped; this never adds one.
        if (found == m_rowOfRecording.cend())
            continue;
        const int row = *found;
        if (m_rows[row].recording != recording) {
            m_rows[row].recording = recording;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

void RecordingsListModel::dropHovers(const QStringList& removed)
{
    for (const QString& url : removed) {
        // For a path that never had a hover, take() returns null and the delete does nothing.
        if (!m_rowOfRecording.contains(url))
            delete m_hovers.take(url);
    }
}

RowHover* RecordingsListModel::hover(const QString& recording) const
{
    if (!m_rowOfRecording.contains(recording))
        return nullptr;
    // The lookup inserts a null pointer for a new path, and the reference lets the new hover be
    // stored in that entry. The model becomes its parent, hence the const_cast in this const
    // method.
    RowHover*& hover = m_hovers[recording];
    if (!hover)
        hover = new RowHover(const_cast<RecordingsListModel*>(this));
    return hover;
}

std::optional<int> RecordingsListModel::rowOf(const MainWindowSelection& selection) const
{
    const std::optional<QString> recording = selection.recording();
    // A selection without a recording means the recorder, which the constructor puts at row 0.
    if (!recording)
        return 0;
    const auto found = m_rowOfRecording.constFind(*recording);
    return found == m_rowOfRecording.cend() ? std::nullopt : std::optional<int>(*found);
}

std::optional<MainWindowSelection> RecordingsListModel::selection(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    switch (m_rows[row].kind) {
    case Kind::recorder:
        return MainWindowSelection::recorder();
    case Kind::recording:
        return MainWindowSelection::recording(m_rows[row].recording.url);
    default:
        return std::nullopt;
    }
}

RowHover* RecordingsListModel::hover(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    if (m_rows[row].kind == Kind::recorder)
        return m_recorderHover;
    return m_rows[row].kind == Kind::recording ? hover(m_rows[row].recording.url) : nullptr;
}

int RecordingsListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows themselves have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecordingsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return row.kind == Kind::recording ? row.recording.title : row.text;
    if (role == Qt::ToolTipRole && row.kind == Kind::recording)
        return QFileInfo(row.recording.url).fileName();
    return {};
}

Qt::ItemFlags RecordingsListModel::flags(const QModelIndex& index) const
{
    // Rows that can't be enabled are skipped by the arrow keys as well as by clicks.
    if (selection(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::NoItemFlags;
}

} // namespace pm
