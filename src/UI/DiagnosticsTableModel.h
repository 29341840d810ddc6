#pragma once
// The audio processes' table of the diagnostics: per process its name (with the executable as
// help), the watched app it counts for, its pid, its bundle id, and dots for audio input and
// output. Holds the rows it was last given. Main thread.

#include "UI/DiagnosticsViewModel.h"

#include <QAbstractTableModel>
#include <QPixmap>

namespace pm {

class DiagnosticsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { process, callApp, pid, bundleID, mic, out };
    static constexpr int kColumns = out + 1;

    explicit DiagnosticsTableModel(QObject* parent = nullptr);

    void setRows(QList<DiagnosticsViewModel::Row> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant dotData(bool isOn, int role) const;

    QList<DiagnosticsViewModel::Row> m_rows;
    QPixmap m_on;
    QPixmap m_off;
};

} // namespace pm
