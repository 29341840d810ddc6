/*
 * Checks that the list model can find and update a recording's row after its rows have been
 * replaced. The helpers turn short lists of names into day titles and recordings, setRows loads
 * them, and rowOf looks a recording up by its path. Updates are watched through dataChanged, whose
 * index shows which row the model believed it was changing. One model lives through the whole
 * sequence of listings, so a lookup left over from an earlier step would show up in a later one.
 */
#include "MainWindow/RecordingsListModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// The path identifies a recording in these tests, so the same name in two steps means the same
// recording, and a new name means a different one.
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
        // Fields other than path and title keep their defaults, so the later change of duration is
        // a real difference.
        RecordingLibrary::Item recording;
        recording.url = pathOf(entry);
        recording.title = entry;
        rows.append({RecordingsListModel::Kind::recording, {}, {}, recording});
    }
    return rows;
}

} // namespace

TEST(RecordingsListModel, FindsEachRecordingsRowThroughEveryChangeOfTheRows)
{
    // Each step is described relative to the one before it, so their order matters. The rename
    // replaces "a" by "a2", which also changes the path: the old path must be gone and the new one
    // found.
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
    RecordingsListModel model;
    QStringList before;
    for (const auto& step : steps) {
        model.setRows(rowsOf(step.listed));
        // Names from the previous listing that are missing now must no longer lead to a row. Day
        // titles pass through here too, but no recording has such a path.
        for (const QString& gone : std::as_const(before)) {
            if (!step.listed.contains(gone)) {
                EXPECT_EQ(model.rowOf(MainWindowSelection::recording(pathOf(gone))), std::nullopt)
                    << step.change << ": " << gone.toStdString() << " is no longer listed";
            }
        }
        // The listed rows begin after the fixed ones, so a position in the listing is kFixedRows
        // less than its row.
        for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
            if (model.row(row).kind != RecordingsListModel::Kind::recording)
                continue;
            // A copy, so the model's own row changes through updateRecordings and not here.
            RecordingLibrary::Item changed = model.row(row).recording;
            EXPECT_EQ(model.rowOf(MainWindowSelection::recording(changed.url)), row)
                << step.change << ": " << changed.title.toStdString();
            changed.title += QStringLiteral(" (updated)");
            changed.duration = 60;
            // A new spy for each recording, so exactly one signal must come from this update.
            QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
            model.updateRecordings({changed});
            ASSERT_EQ(updated.size(), 1) << step.change << ": " << changed.title.toStdString();
            // The first argument of dataChanged is the top left index. Its row has to agree with
            // the lookup, or the view would repaint another recording.
            EXPECT_EQ(updated.front().front().toModelIndex().row(), row)
                << step.change << ": " << changed.title.toStdString() << " updates its own row";
            EXPECT_EQ(model.row(row).recording, changed) << step.change;
        }
        // The recorder's own entry stays at row 0 whatever is listed, even when the listing is
        // empty.
        EXPECT_EQ(model.rowOf(MainWindowSelection::recorder()), 0);
        before = step.listed;
    }
}

TEST(RecordingsListModel, UpdatesOnlyListedRecordingsAndLeavesUnchangedRowsAlone)
{
    RecordingsListModel model;
    model.setRows(rowsOf({"#Today", "a", "b"}));
    // Offset 0 is the day's title, so "a" stands at 1 and "b" at 2. This copy of "a" is passed
    // back unchanged.
    const RecordingLibrary::Item a = model.row(RecordingsListModel::kFixedRows + 1).recording;
    RecordingLibrary::Item b = model.row(RecordingsListModel::kFixedRows + 2).recording;
    b.duration = 30;
    RecordingLibrary::Item unlisted;
    unlisted.url = pathOf(QStringLiteral("elsewhere"));
    unlisted.duration = 10;

    QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
    // One call mixes an unknown path, an unchanged item and a changed one. Just the last may emit
    // a signal, so "b" is the sole row reported.
    model.updateRecordings({unlisted, a, b});
    ASSERT_EQ(updated.size(), 1) << "only the row whose contents changed is updated";
    EXPECT_EQ(updated.front().front().toModelIndex().row(), RecordingsListModel::kFixedRows + 2);
    EXPECT_EQ(model.rowCount(), RecordingsListModel::kFixedRows + 3) << "an unlisted recording gets no row";
    EXPECT_EQ(model.row(RecordingsListModel::kFixedRows + 2).recording.duration, 30);
}
