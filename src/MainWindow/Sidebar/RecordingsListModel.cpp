#include "MainWindow/Sidebar/RecordingsListModel.h"

#include "Foundation/BackgroundRelease.h"
#include "MainWindow/Sidebar/RowHover.h"

#include <QFileInfo>

namespace pm {

bool RecordingsListModel::Row::isSameRow(const Row& other) const
{
    if (kind != other.kind)
        return false;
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
    : QAbstractListModel(parent), m_rows(fixedRows()), m_recorderHover(new RowHover(this))
{
}

RecordingsListModel::~RecordingsListModel() = default;

QList<RecordingsListModel::Row> RecordingsListModel::fixedRows()
{
    return {Row{Kind::recorder, {}, {}, {}}, Row{Kind::header, {}, {}, {}}};
}

RecordingsListModel::Change RecordingsListModel::difference(const QList<Row>& shown, const QList<Row>& rows)
{
    // Rows that stay, before and after what changed, keep their index widgets and selection;
    // only the rows between are replaced (one recording changing moves few rows).
    const int oldCount = int(shown.size());
    const int newCount = int(rows.size());
    int same = kFixedRows;
    while (same < oldCount && same < newCount && shown[same].isSameRow(rows[same]))
        ++same;
    int oldEnd = oldCount;
    int newEnd = newCount;
    while (oldEnd > same && newEnd > same && shown[oldEnd - 1].isSameRow(rows[newEnd - 1])) {
        --oldEnd;
        --newEnd;
    }
    Change change{same, oldEnd - same, newEnd - same, {}, {}};
    for (int row = kFixedRows; row < same; ++row) {
        if (shown[row] != rows[row])
            change.refreshed.append(row);
    }
    for (int row = newEnd; row < newCount; ++row) {
        if (shown[row - newEnd + oldEnd] != rows[row])
            change.refreshed.append(row);
    }
    change.rowOfRecording.reserve(newCount);
    for (int row = kFixedRows; row < newCount; ++row) {
        if (rows[row].kind == Kind::recording && !change.rowOfRecording.contains(rows[row].recording.url))
            change.rowOfRecording.insert(rows[row].recording.url, row);
    }
    return change;
}

void RecordingsListModel::setRows(QList<Row> rows)
{
    rows = fixedRows() + rows;
    Change change = difference(m_rows, rows);
    apply(std::move(rows), std::move(change));
}

void RecordingsListModel::apply(QList<Row> rows, Change change)
{
    m_changed.clear();
    if (change.removed > 0) {
        // Hidden, not removed: the rows are shared with those the next ones were made from,
        // and removing a few would copy them all before they are replaced whole anyway.
        beginRemoveRows({}, change.first, change.first + change.removed - 1);
        m_hidden = {change.first, change.removed};
        endRemoveRows();
    }
    // The rows that stay are the new ones' equals but for those refreshed below: all are taken
    // at once, and the old ones are let go of elsewhere (thousands of them take a while).
    if (change.inserted > 0)
        beginInsertRows({}, change.first, change.first + change.inserted - 1);
    BackgroundRelease::release(std::exchange(m_rows, std::move(rows)));
    m_hidden = {};
    BackgroundRelease::release(std::exchange(m_rowOfRecording, std::move(change.rowOfRecording)));
    if (change.inserted > 0)
        endInsertRows();
    if (change.removed > 0 || change.inserted > 0)
        ++m_revision;
    for (const int row : std::as_const(change.refreshed))
        Q_EMIT dataChanged(index(row), index(row));
    dropHovers();
}

void RecordingsListModel::updateRecordings(const QList<RecordingLibrary::Item>& recordings)
{
    // The rows are shared while the next ones are made from them.
    const bool shared = !m_rows.isDetached();
    if (!shared && !m_changed.isEmpty()) {
        for (auto changed = m_changed.cbegin(); changed != m_changed.cend(); ++changed)
            m_rows[changed.key()] = changed.value();
        m_changed.clear();
    }
    for (const RecordingLibrary::Item& recording : recordings) {
        const auto found = m_rowOfRecording.constFind(recording.url);
        if (found == m_rowOfRecording.cend())
            continue;
        const int changed = *found;
        if (row(changed).recording == recording)
            continue;
        if (shared) {
            Row given = row(changed);
            given.recording = recording;
            m_changed.insert(changed, std::move(given));
        } else {
            m_rows[changed].recording = recording;
        }
        Q_EMIT dataChanged(index(changed), index(changed));
    }
}

const RecordingsListModel::Row& RecordingsListModel::row(int index) const
{
    if (!m_changed.isEmpty()) {
        const auto changed = m_changed.constFind(index);
        if (changed != m_changed.cend())
            return *changed;
    }
    return m_rows.at(index < m_hidden.first ? index : index + m_hidden.count);
}

int RecordingsListModel::shownCount() const
{
    return int(m_rows.size()) - m_hidden.count;
}

void RecordingsListModel::dropHovers()
{
    // Only listed recordings get a hover: those no longer listed were among the rows removed,
    // and there are far fewer hovers (rows hovered or painted) than rows a relisting removes.
    for (auto hover = m_hovers.begin(); hover != m_hovers.end();) {
        if (m_rowOfRecording.contains(hover.key())) {
            ++hover;
        } else {
            delete hover.value();
            hover = m_hovers.erase(hover);
        }
    }
}

RowHover* RecordingsListModel::hover(const QString& recording) const
{
    if (!m_rowOfRecording.contains(recording))
        return nullptr;
    RowHover*& hover = m_hovers[recording];
    if (!hover)
        hover = new RowHover(const_cast<RecordingsListModel*>(this));
    return hover;
}

std::optional<int> RecordingsListModel::rowOf(const MainWindowSelection& selection) const
{
    const std::optional<QString> recording = selection.recording();
    if (!recording)
        return 0;
    const auto found = m_rowOfRecording.constFind(*recording);
    return found == m_rowOfRecording.cend() ? std::nullopt : std::optional<int>(*found);
}

std::optional<MainWindowSelection> RecordingsListModel::selection(int index) const
{
    if (index < 0 || index >= shownCount())
        return std::nullopt;
    const Row& shown = row(index);
    switch (shown.kind) {
    case Kind::recorder:
        return MainWindowSelection::recorder();
    case Kind::recording:
        return MainWindowSelection::recording(shown.recording.url);
    default:
        return std::nullopt;
    }
}

RowHover* RecordingsListModel::hover(int index) const
{
    if (index < 0 || index >= shownCount())
        return nullptr;
    const Row& shown = row(index);
    if (shown.kind == Kind::recorder)
        return m_recorderHover;
    return shown.kind == Kind::recording ? hover(shown.recording.url) : nullptr;
}

int RecordingsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCount();
}

QVariant RecordingsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shownCount())
        return {};
    const Row& row = this->row(index.row());
    if (role == Qt::AccessibleTextRole && row.kind == Kind::recorder)
        return tr("Recorder");
    if (role == Qt::AccessibleTextRole && row.kind == Kind::header)
        return tr("History");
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
