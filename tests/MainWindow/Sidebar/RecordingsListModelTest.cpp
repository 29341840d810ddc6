#include "MainWindow/Sidebar/RecordingsListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

using namespace pm;

namespace {

QString pathOf(const QString& name)
{
    return QStringLiteral("/home/user/Recordings/%1.m4a").arg(name);
}

// "#Title" is a day's title, anything else a recording of that name.
QList<RecordingsListModel::Row> rowsOf(const QStringList& listed)
{
    QList<RecordingsListModel::Row> rows;
    for (const QString& entry : listed) {
        if (entry.startsWith(u'#')) {
            rows.append({RecordingsListModel::Kind::day, entry.mid(1), {}, {}});
            continue;
        }
        RecordingLibrary::Item recording;
        recording.url = pathOf(entry);
        recording.title = entry;
        rows.append({RecordingsListModel::Kind::recording, {}, {}, recording});
    }
    return rows;
}

} // namespace

// Through every kind of change of the rows, each recording's row is found and updated, also
// while the next rows are made from these (shared): then the rows aren't copied, every row shows
// what it was given, and once they are no longer shared they hold it themselves.
TEST(RecordingsListModel, FindsEachRecordingsRowThroughEveryChangeOfTheRows)
{
    const struct {
        const char* change;
        QStringList listed;
    } steps[] = {
        {"the first listing", {"#Today", "a", "b", "#Yesterday", "c", "d"}},
        {"a new recording on top", {"#Today", "n", "a", "b", "#Yesterday", "c", "d"}},
        {"one in the middle removed", {"#Today", "n", "a", "#Yesterday", "c", "d"}},
        {"one renamed", {"#Today", "n", "a2", "#Yesterday", "c", "d"}},
        {"one moved to an older day", {"#Today", "n", "#Yesterday", "c", "a2", "d"}},
        {"one moved to a newer day", {"#Today", "d", "n", "#Yesterday", "c", "a2"}},
        {"a day emptied", {"#Yesterday", "c", "a2"}},
        {"older ones added below", {"#Yesterday", "c", "a2", "#Monday", "e", "f"}},
        {"two swapped", {"#Yesterday", "a2", "c", "#Monday", "f", "e"}},
        {"all gone", {}},
        {"listed again", {"#Today", "a", "b"}},
    };
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "while the rows are shared" : "the rows the model's own");
        RecordingsListModel model;
        QStringList before;
        for (const auto& step : steps) {
            model.setRows(rowsOf(step.listed));
            for (const QString& gone : std::as_const(before)) {
                if (!step.listed.contains(gone)) {
                    EXPECT_EQ(model.rowOf(MainWindowSelection::recording(pathOf(gone))), std::nullopt)
                        << step.change << ": " << gone.toStdString() << " is no longer listed";
                }
            }
            std::optional<QList<RecordingsListModel::Row>> making;
            if (shared)
                making = model.rows();
            for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
                if (model.row(row).kind != RecordingsListModel::Kind::recording)
                    continue;
                RecordingLibrary::Item changed = model.row(row).recording;
                EXPECT_EQ(model.rowOf(MainWindowSelection::recording(changed.url)), row)
                    << step.change << ": " << changed.title.toStdString();
                changed.title += QStringLiteral(" (updated)");
                changed.duration = 60;
                QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
                model.updateRecordings({changed});
                ASSERT_EQ(updated.size(), 1) << step.change << ": " << changed.title.toStdString();
                EXPECT_EQ(updated.front().front().toModelIndex().row(), row)
                    << step.change << ": " << changed.title.toStdString() << " updates its own row";
                EXPECT_EQ(model.row(row).recording, changed) << step.change;
                EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString(), changed.title) << step.change;
            }
            if (making) {
                EXPECT_EQ(model.rows().constData(), making->constData()) << step.change << ": the rows were copied";
                EXPECT_EQ(*making, RecordingsListModel::fixedRows() + rowsOf(step.listed))
                    << step.change << ": the shared rows changed";
                making.reset();
                // No longer shared: what the rows were given goes into them at the next update.
                model.updateRecordings({});
                for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
                    EXPECT_EQ(model.rows().at(row), model.row(row)) << step.change << ", row " << row;
                    if (model.row(row).kind == RecordingsListModel::Kind::recording)
                        EXPECT_TRUE(model.row(row).recording.title.endsWith(u" (updated)")) << step.change;
                }
                // Rows given while shared give way to the next rows made.
                making = model.rows();
                if (model.rowCount() > RecordingsListModel::kFixedRows + 1) {
                    RecordingLibrary::Item changed = model.row(RecordingsListModel::kFixedRows + 1).recording;
                    changed.duration = 90;
                    model.updateRecordings({changed});
                }
                model.setRows(rowsOf(step.listed));
                EXPECT_EQ(model.rows(), RecordingsListModel::fixedRows() + rowsOf(step.listed)) << step.change;
                for (int row = 0; row < model.rowCount(); ++row)
                    EXPECT_EQ(model.row(row), model.rows().at(row)) << step.change << ", row " << row;
            }
            EXPECT_EQ(model.rowOf(MainWindowSelection::recorder()), 0);
            before = step.listed;
        }
    }
}

TEST(RecordingsListModel, UpdatesOnlyListedRecordingsAndLeavesUnchangedRowsAlone)
{
    RecordingsListModel model;
    model.setRows(rowsOf({"#Today", "a", "b"}));
    const RecordingLibrary::Item a = model.row(RecordingsListModel::kFixedRows + 1).recording;
    RecordingLibrary::Item b = model.row(RecordingsListModel::kFixedRows + 2).recording;
    b.duration = 30;
    RecordingLibrary::Item unlisted;
    unlisted.url = pathOf(QStringLiteral("elsewhere"));
    unlisted.duration = 10;

    QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
    model.updateRecordings({unlisted, a, b});
    ASSERT_EQ(updated.size(), 1) << "only the row whose contents changed is updated";
    EXPECT_EQ(updated.front().front().toModelIndex().row(), RecordingsListModel::kFixedRows + 2);
    EXPECT_EQ(model.rowCount(), RecordingsListModel::kFixedRows + 3) << "an unlisted recording gets no row";
    EXPECT_EQ(model.row(RecordingsListModel::kFixedRows + 2).recording.duration, 30);
}
