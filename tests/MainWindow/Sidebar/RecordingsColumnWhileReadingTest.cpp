#include "MainWindow/Sidebar/SidebarRig.h"
#include "Recording/RecordingIdentity.h"

#include <gtest/gtest.h>

namespace pm::recordings_column_while_reading_test {

namespace {

using test::HeldStep;
using test::SidebarRig;
using test::spinUntil;

constexpr int kRecordings = 2000;

// Lets the first calls through, then holds every one until let go. The durations' batches and
// the tagging's each run on one thread at a time: two calls beyond the free ones are both held.
struct Gate {
    explicit Gate(int free) : free(free) {}
    void pass()
    {
        if (passed++ >= free)
            step.hold();
    }
    bool holdsBoth() const { return passed >= free + 2; }
    const int free;
    std::atomic<int> passed{0};
    HeldStep step;
};

QString title(int number) { return QString::asprintf("Call %04d", number); }

// The sidebar's recordings, top to bottom, by title.
QStringList shownTitles(const SidebarRig& rig)
{
    QStringList titles;
    for (const QString& row : rig.rows()) {
        if (row.startsWith(QLatin1String("recording: ")))
            titles.append(row.mid(QStringLiteral("recording: ").size()));
    }
    return titles;
}

QString selectedTitle(const SidebarRig& rig)
{
    const QModelIndex current = rig.column->list()->currentIndex();
    return current.isValid() ? rig.column->model().row(current.row()).recording.title : QString();
}

} // namespace

// 2,000 recordings copied in without identity, every hundredth with a transcript about the
// budget. While their durations and tags are still being read (both held after the first two
// dozen reads and writes), one is renamed, one moved to the Trash and the budget searched for: the sidebar keeps
// the selected recording, shows every other one, and the search finds what it finds once all
// is read.
TEST(RecordingsColumn, RenamingTrashingAndSearchingWhileDurationsAndTagsAreReadKeepTheSelectionAndLoseNothing)
{
    // Before the rig, whose library's threads call it until it has gone.
    Gate reads(24);
    SidebarRig rig;
    rig.durationReads->read = [&reads](const QString& path) {
        reads.pass();
        return QFile::exists(path) ? std::optional<double>(1) : std::nullopt;
    };
    rig.durationReads->writeTags = [&reads](const RecordingIdentity&, const QString&, const QString&) { reads.pass(); };

    QStringList bases;
    QStringList everything;
    QStringList budget;
    QDateTime date(QDate(2026, 9, 26), QTime(14, 0));
    for (int number = 0; number < kRecordings; ++number) {
        const QString base = date.toString(QStringLiteral("yyyy-MM-dd HH.mm ")) + title(number);
        rig.folder.make(base + QStringLiteral(".m4a"), "not tagged");
        bases.append(base);
        if (number % 100 == 7) {
            rig.folder.make(base + QStringLiteral(".txt"), "Call\n\n[00:00:01] Ann: Budget first.\n");
            budget.append(title(number));
        }
        everything.append(title(number));
        date = date.addSecs(-40 * 60);
    }
    const auto file = [&](int number) { return rig.library.item(rig.folder.file(bases[number] + QStringLiteral(".m4a"))); };
    rig.library.setLinksRecordings(true);
    rig.start();
    ASSERT_TRUE(spinUntil([&] { return shownTitles(rig) == everything; })) << "every recording shows";
    ASSERT_TRUE(spinUntil([&] { return reads.holdsBoth(); })) << reads.passed << " reads and writes";

    const std::optional<RecordingLibrary::Item> selected = file(1507);
    const std::optional<RecordingLibrary::Item> renamed = file(107);
    const std::optional<RecordingLibrary::Item> trashed = file(707);
    ASSERT_TRUE(selected && renamed && trashed);
    rig.navigation.setSelection(MainWindowSelection::recording(selected->url));
    EXPECT_EQ(rig.rename(*renamed, QStringLiteral("Budget review")), std::nullopt);
    rig.actions.moveToTrash(*trashed);
    ASSERT_TRUE(spinUntil([&] { return !rig.actions.isMovingFiles(); }));
    QStringList expected = everything;
    expected.replace(107, QStringLiteral("Budget review"));
    expected.removeAt(707);
    QStringList found = budget;
    found.replace(found.indexOf(title(107)), QStringLiteral("Budget review"));
    found.removeOne(title(707));

    EXPECT_TRUE(spinUntil([&] { return shownTitles(rig) == expected; })) << "nothing lost while the reads wait";
    EXPECT_EQ(selectedTitle(rig), title(1507));
    rig.search.setText(QStringLiteral("budget"));
    EXPECT_TRUE(spinUntil([&] { return shownTitles(rig) == found; })) << "the search while the reads wait";
    EXPECT_EQ(selectedTitle(rig), title(1507));
    EXPECT_FALSE(reads.step.ended()) << "the reads were still waiting";
    EXPECT_LT(rig.library.durationReadCount(), kRecordings);

    reads.step.letGo();
    ASSERT_TRUE(spinUntil([&] { return !rig.library.isRefreshing(); }, 120000));
    EXPECT_EQ(shownTitles(rig), found) << "the same search once all is read";
    EXPECT_EQ(selectedTitle(rig), title(1507));
    EXPECT_EQ(rig.navigation.selection(), MainWindowSelection::recording(selected->url));
    rig.search.setText(QString());
    EXPECT_TRUE(spinUntil([&] { return shownTitles(rig) == expected; })) << "the same list once all is read";
    EXPECT_EQ(selectedTitle(rig), title(1507));
    for (const RecordingLibrary::Item& item : rig.library.items()) {
        EXPECT_EQ(item.duration, 1.0) << item.title.toStdString();
        EXPECT_TRUE(RecordingIdentity::read(item.url)) << item.title.toStdString() << " is tagged";
    }
    EXPECT_EQ(rig.library.items().size(), kRecordings - 1);
}

} // namespace pm::recordings_column_while_reading_test
