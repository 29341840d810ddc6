/*
 * Serves the rows of the diagnostics view model to a Qt view as a flat, read-only table. setRows
 * replaces the whole content; the view then asks data and headerData cell by cell, and both choose
 * by the Column enum, whose order is therefore the order on screen. The two activity columns share
 * dotData and a pair of pictures made once in the constructor.
 */
#include "UI/DiagnosticsTableModel.h"

#include "UI/ActivityDot.h"
#include "UI/Symbol.h"
#include "UI/SystemColors.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace pm {

namespace {

// A model has no palette of its own, so the application's is used.
QColor diagnosticsSecondaryColor()
{
    return QGuiApplication::palette().color(QPalette::PlaceholderText);
}

} // namespace

DiagnosticsTableModel::DiagnosticsTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_on(Symbol::pixmap(ActivityDot::systemImage(true), SystemColors::green(), ActivityDot::kSize))
    , m_off(Symbol::pixmap(ActivityDot::systemImage(false), diagnosticsSecondaryColor(), ActivityDot::kSize))
{
}

void DiagnosticsTableModel::setRows(QList<DiagnosticsViewModel::Row> rows)
{
    // The rows must change between these two calls: views drop their indexes, and with them
    // selection and current cell, and then read the table anew.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int DiagnosticsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children; returning the row count there would
    // make the table look like a tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DiagnosticsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant DiagnosticsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DiagnosticsViewModel::Row& row = m_rows[index.row()];
    // Columns run from 0 for process to 5 for out, and kColumns is out + 1 = 6. A column added
    // behind out has to move kColumns along and needs a case here and in headerData.
    switch (Column(index.column())) {
    case process:
        if (role == Qt::DisplayRole)
            return row.name;
        // An empty QVariant leaves a role to the view's default.
        return role == Qt::ToolTipRole ? QVariant(row.executablePath) : QVariant();
    case callApp: return role == Qt::DisplayRole ? QVariant(row.callApp) : QVariant();
    case pid:
        if (role == Qt::DisplayRole)
            return QString::number(row.pid);
        // Digits of one width, so that the pids line up.
        if (role == Qt::FontRole)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The role is read as a plain number, hence the cast of the flags to int.
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case bundleID:
        if (role == Qt::DisplayRole)
            return row.bundleID;
        return role == Qt::ForegroundRole ? QVariant(diagnosticsSecondaryColor()) : QVariant();
    case mic: return dotData(row.isRunningInput, role);
    case out: return dotData(row.isRunningOutput, role);
    }
    return {};
}

QVariant DiagnosticsTableModel::dotData(bool isOn, int role) const
{
    // The cell has a picture and no display text, so the accessible text is what tells a screen
    // reader whether the dot is on.
    switch (role) {
    case Qt::DecorationRole: return isOn ? m_on : m_off;
    case Qt::AccessibleTextRole: return ActivityDot::accessibilityLabel(isOn);
    default: return {};
    }
}

QVariant DiagnosticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no header text from here, as the vertical orientation yields an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (Column(section)) {
    case process: return tr("Process");
    case callApp: return tr("Call app");
    case pid: return tr("PID");
    case bundleID: return tr("Bundle ID");
    case mic: return tr("Mic");
    case out: return tr("Out");
    }
    return {};
}

Qt::ItemFlags DiagnosticsTableModel::flags(const QModelIndex& index) const
{
    // Shown only: nothing to select or edit.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace pm
