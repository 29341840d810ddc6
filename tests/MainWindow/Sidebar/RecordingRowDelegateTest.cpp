#include "MainWindow/Sidebar/SidebarRig.h"

#include <QListView>
#include <gtest/gtest.h>

namespace pm::recording_row_delegate_test {

namespace {

using test::SidebarRig;
using test::spinUntil;

constexpr int kRecordings = 2000;

bool settled(const SidebarRig& rig)
{
    return !rig.delegate().estimatesPending() && !rig.delegate().relayoutPending();
}

} // namespace

// 2,000 recordings listed before their durations, which come in a few dozen at a time, at a width
// where a duration breaks the details onto a second line: keeping the rows' heights looks at each
// row about once more, not at every row below a batch for each batch, and in the end every row
// stands at its two lines.
TEST(RecordingRowDelegate, DurationsComingInBatchesAreMeasuredForTheirOwnRows)
{
    SidebarRig rig;
    rig.durationReads->holds = true;
    rig.durationReads->read = [](const QString&) { return std::optional<double>(125); };
    QDateTime date(QDate(2026, 9, 26), QTime(14, 0));
    for (int number = 0; number < kRecordings; ++number) {
        rig.folder.make(date.toString(QStringLiteral("yyyy-MM-dd HH.mm ")) + QString::asprintf("Call %04d.m4a", number));
        date = date.addSecs(-40 * 60);
    }
    rig.build();
    rig.column->resize(220, 640);
    rig.library.startWatching();
    const RecordingsListModel& model = rig.column->model();
    ASSERT_TRUE(spinUntil([&] { return model.rowCount() > kRecordings && model.lists(rig.library.items().last().url); },
                          60000));
    ASSERT_TRUE(spinUntil([&] { return settled(rig); }, 60000));
    const QListView& list = *rig.column->list();
    const int last = model.rowCount() - 1;
    const int oneLine = list.visualRect(model.index(last)).height();
    const qint64 before = rig.delegate().rowsLookedAt();

    rig.durationReads->step.letGo();
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(model.rows().begin(), model.rows().end(), [](const RecordingsListModel::Row& row) {
            return row.kind != RecordingsListModel::Kind::recording || row.recording.duration == 125.0;
        }) && settled(rig);
    }, 120000));
    EXPECT_LE(rig.delegate().rowsLookedAt() - before, 3 * kRecordings)
        << "measuring looked at rows beyond those whose durations came in";
    EXPECT_GT(list.visualRect(model.index(last)).height(), oneLine) << "the last row stands at its two lines";
}

} // namespace pm::recording_row_delegate_test
