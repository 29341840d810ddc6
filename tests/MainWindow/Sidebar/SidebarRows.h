#pragma once
// The sidebar's rows below its header as the check reads them. Main thread.

#include "MainWindow/Sidebar/RecordingsListModel.h"

#include <QStringList>

namespace pm::test {

// Every row below the header as "kind: text", recordings by title.
inline QStringList sidebarRows(const RecordingsListModel& model)
{
    QStringList shown;
    for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
        const RecordingsListModel::Row& at = model.row(row);
        switch (at.kind) {
        case RecordingsListModel::Kind::day:
            shown.append("day: " + at.text);
            break;
        case RecordingsListModel::Kind::recording:
            shown.append("recording: " + at.recording.title);
            break;
        case RecordingsListModel::Kind::notice:
            shown.append("notice: " + at.text + " | " + at.detail);
            break;
        case RecordingsListModel::Kind::importing:
            shown.append("importing");
            break;
        case RecordingsListModel::Kind::recorder:
        case RecordingsListModel::Kind::header:
            break;
        }
    }
    return shown;
}

} // namespace pm::test
