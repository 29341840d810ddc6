/*
 * Drives the list model that holds a few fixed rows followed by day titles and recordings, and
 * checks it against plain lists of names. Helpers turn such a list into rows, which the tests set,
 * update or apply as a difference, then read back through the model's own accessors and its Qt
 * signals. Recordings are told apart by their path, so lookup, selection and hover all go through
 * the path made from the name. Two tests hold a second copy of the model's row list, relying on
 * QList's implicit sharing: an equal data pointer shows that nothing was copied.
 */
#include "MainWindow/Sidebar/RecordingsListModel.h"

#include "MainWindow/Sidebar/RowHover.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <optional>

using namespace pm;

namespace {

// The path follows from the name alone, so a test can ask for a recording that is no longer
// listed, or never was, without keeping its item.
QString pathOf(const QString& name)
{
    return QStringLiteral("/home/user/Recordings/%1.m4a").arg(name);
}

// "#Title" is a day's title, anything else a recording of that name.
QList<RecordingsListModel::Row> rowsOf(const QStringList& listed)
{
    // The fixed rows are not included: setRows() is given the result as it is, while comparisons
    // with rows(), and calls of difference() and apply(), put fixedRows() in front.
    QList<RecordingsListModel::Row> rows;
    for (const QString& entry : listed) {
        if (entry.startsWith(u'#')) {
            rows.append({RecordingsListModel::Kind::day, entry.mid(1), {}, {}});
            continue;
        }
        RecordingLibrary::Item recording;
        // Another name means another path, so renaming "a" to "a2" reaches the model as one
        // recording gone and another come.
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
    // The steps run in order on one model, each listing replacing the one before it, so moving or
    // dropping a step changes what the next one tests.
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
            // Day entries are looked up too: "#Today" becomes a path that no recording has, so it
            // must give no row either.
            for (const QString& gone : std::as_const(before)) {
                if (!step.listed.contains(gone)) {
                    EXPECT_EQ(model.rowOf(MainWindowSelection::recording(pathOf(gone))), std::nullopt)
                        << step.change << ": " << gone.toStdString() << " is no longer listed";
                }
            }
            // Holding this copy keeps the list's data shared, so a write into the model's own list
            // would have to detach it to a new address. It is optional so that the share can be
            // dropped halfway through the step.
            std::optional<QList<RecordingsListModel::Row>> making;
            if (shared)
                making = model.rows();
            for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
                if (model.row(row).kind != RecordingsListModel::Kind::recording)
                    continue;
                RecordingLibrary::Item changed = model.row(row).recording;
                EXPECT_EQ(model.rowOf(MainWindowSelection::recording(changed.url)), row)
                    << step.change << ": " << changed.title.toStdString();
                // The title changes but the path doesn't, so the update must find its row by path.
                changed.title += QStringLiteral(" (updated)");
                changed.duration = 60;
                // A new spy for each row counts that row's update alone. The count is asserted
                // first, because front() on an empty spy is invalid.
                QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
                model.updateRecordings({changed});
                ASSERT_EQ(updated.size(), 1) << step.change << ": " << changed.title.toStdString();
                EXPECT_EQ(updated.front().front().toModelIndex().row(), row)
                    << step.change << ": " << changed.title.toStdString() << " updates its own row";
                EXPECT_EQ(model.row(row).recording, changed) << step.change;
                EXPECT_EQ(model.data(model.index(row), Qt::DisplayRole).toString(), changed.title) << step.change;
            }
            if (making) {
                // Both sides use constData(), which never detaches, so the comparison itself can't
                // cause the copy it looks for.
                EXPECT_EQ(model.rows().constData(), making->constData()) << step.change << ": the rows were copied";
                // The held rows still have the titles they were set with, "a" and not "a
                // (updated)", although row() and data() already give the new one.
                EXPECT_EQ(*making, RecordingsListModel::fixedRows() + rowsOf(step.listed))
                    << step.change << ": the shared rows changed";
                // This has to come before the empty update below, which would otherwise still find
                // the rows shared.
                making.reset();
                // No longer shared: what the rows were given goes into them at the next update.
                model.updateRecordings({});
                for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
                    EXPECT_EQ(model.rows().at(row), model.row(row)) << step.change << ", row " << row;
                    if (model.row(row).kind == RecordingsListModel::Kind::recording) {
                        EXPECT_TRUE(model.row(row).recording.title.endsWith(u" (updated)")) << step.change;
                    }
                }
                // Rows given while shared give way to the next rows made.
                making = model.rows();
                // Each listing that isn't empty starts with a day and then a recording, so the
                // second row after the fixed ones is a recording. The "all gone" step has none and
                // skips this.
                if (model.rowCount() > RecordingsListModel::kFixedRows + 1) {
                    RecordingLibrary::Item changed = model.row(RecordingsListModel::kFixedRows + 1).recording;
                    // 90 differs from the 60 given above, so this update really changes something
                    // that the next setRows() has to drop.
                    changed.duration = 90;
                    model.updateRecordings({changed});
                }
                model.setRows(rowsOf(step.listed));
                EXPECT_EQ(model.rows(), RecordingsListModel::fixedRows() + rowsOf(step.listed)) << step.change;
                for (int row = 0; row < model.rowCount(); ++row)
                    EXPECT_EQ(model.row(row), model.rows().at(row)) << step.change << ", row " << row;
            }
            // The recorder is one of the fixed rows, so it keeps row 0 even when nothing is
            // listed.
            EXPECT_EQ(model.rowOf(MainWindowSelection::recorder()), 0);
            before = step.listed;
        }
    }
}

// What a view sees as rows go and come: once the rows that go are removed, the rows that stay,
// in their order, and then the new rows; the rows shared with those the next ones are made
// from are not copied for it.
TEST(RecordingsListModel, AViewSeesTheRowsThatStayWhileTheNewOnesComeWithoutACopy)
{
    const struct {
        const char* change;
        QStringList before;
        QStringList after;
    } cases[] = {
        {"one in the middle removed", {"#Today", "a", "b", "c"}, {"#Today", "a", "c"}},
        {"one replaced", {"#Today", "a", "b", "c"}, {"#Today", "a", "x", "c"}},
        {"a day emptied", {"#Today", "a", "#Yesterday", "b"}, {"#Yesterday", "b"}},
        {"one moved to an older day", {"#Today", "a", "b", "#Yesterday", "c"}, {"#Today", "b", "#Yesterday", "a", "c"}},
        {"all gone", {"#Today", "a", "b"}, {}},
    };
    // Each row as "#Day" or the recording's title, marked where what selecting it gives or what
    // it shows differs from the row.
    const auto shownTitles = [](const RecordingsListModel& model) {
        QStringList titles;
        for (int row = RecordingsListModel::kFixedRows; row < model.rowCount(); ++row) {
            const QString title = model.data(model.index(row), Qt::DisplayRole).toString();
            const bool day = model.row(row).kind == RecordingsListModel::Kind::day;
            const std::optional<MainWindowSelection> selected = model.selection(row);
            // A day must give no selection, a recording its own path. A row showing "b" but
            // selecting "a" becomes "b (selects another)", which matches no expected entry and
            // fails the comparison.
            const bool selects = day ? !selected : selected == MainWindowSelection::recording(pathOf(title));
            titles.append((day ? u'#' + title : title) + (selects ? QString() : QStringLiteral(" (selects another)")));
        }
        return titles;
    };
    for (const auto& c : cases) {
        RecordingsListModel model;
        model.setRows(rowsOf(c.before));
        const QList<RecordingsListModel::Row> making = model.rows();
        const RecordingsListModel::Change change = RecordingsListModel::difference(making, RecordingsListModel::fixedRows() + rowsOf(c.after));
        QStringList staying = c.before;
        // The change counts rows from the top, fixed ones included, while the case's list has
        // none, hence the subtraction. With first at kFixedRows + 2 and one removed, "#Today",
        // "a", "b", "c" becomes "#Today", "a", "c".
        staying.remove(change.first - RecordingsListModel::kFixedRows, change.removed);
        // Stays empty if no removal is signalled, which the assertion below catches before the
        // value is read. Every case takes at least one row away.
        std::optional<QStringList> seenOnRemoval;
        bool copied = false;
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] {
            seenOnRemoval = shownTitles(model);
            // Once true it stays true, so a copy seen at one removal isn't hidden by a later one.
            copied = copied || model.rows().constData() != making.constData();
        });
        // A QPointer becomes null when its object is deleted, so the test can tell a hover that
        // went from one that stayed without owning either.
        QHash<QString, QPointer<RowHover>> hovers;
        for (const QString& entry : c.before) {
            if (!entry.startsWith(u'#'))
                hovers.insert(entry, model.hover(pathOf(entry)));
        }
        model.apply(RecordingsListModel::fixedRows() + rowsOf(c.after), change);
        // A recording still listed keeps its hover, wherever its row went; the others' go.
        for (auto hover = hovers.cbegin(); hover != hovers.cend(); ++hover) {
            // The same object must come back, not just some hover for that path, even for a
            // recording whose row is taken out and put in elsewhere.
            if (c.after.contains(hover.key()))
                EXPECT_EQ(model.hover(pathOf(hover.key())), hover.value().data()) << c.change << ": " << qPrintable(hover.key());
            else
                EXPECT_TRUE(hover.value().isNull()) << c.change << ": " << qPrintable(hover.key()) << "'s hover stayed";
        }
        ASSERT_TRUE(seenOnRemoval) << c.change;
        EXPECT_EQ(*seenOnRemoval, staying) << c.change;
        EXPECT_FALSE(copied) << c.change << ": the shared rows were copied";
        EXPECT_EQ(shownTitles(model), c.after) << c.change;
    }
}

// One call brings a recording that isn't listed, one with nothing changed and one with a new
// duration, and only the last may signal an update.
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

    // Made after setRows(), so that signals from the listing don't count.
    QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
    model.updateRecordings({unlisted, a, b});
    ASSERT_EQ(updated.size(), 1) << "only the row whose contents changed is updated";
    EXPECT_EQ(updated.front().front().toModelIndex().row(), RecordingsListModel::kFixedRows + 2);
    EXPECT_EQ(model.rowCount(), RecordingsListModel::kFixedRows + 3) << "an unlisted recording gets no row";
    EXPECT_EQ(model.row(RecordingsListModel::kFixedRows + 2).recording.duration, 30);
}
