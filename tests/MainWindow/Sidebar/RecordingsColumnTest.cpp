/*
 * Runs the sidebar's recordings column in a rig with a folder, a library, a clock set by hand and
 * scripted imports, and compares the rows shown with expected texts. Most tests make files, start
 * the rig and then wait for the rows, because listings and durations come in through the event
 * loop. Where a width or a held duration read matters, the test calls build, resizes the column
 * and starts the watching itself, so that both are in place before the first rows arrive. The
 * tests at the end check the countdown label and the hover helpers without a rig.
 */
#include "Library/DurationCache.h"
#include "MainWindow/Sidebar/HoverFade.h"
#include "MainWindow/Sidebar/HoverHighlight.h"
#include "MainWindow/Sidebar/ImportRow.h"
#include "MainWindow/Sidebar/NoticeText.h"
#include "MainWindow/Sidebar/RecordingRow.h"
#include "MainWindow/Sidebar/RecordingRowDelegate.h"
#include "MainWindow/Sidebar/RowHover.h"
#include "MainWindow/Toolkit/TranscriptionCountdown.h"
#include "MainWindow/Sidebar/SidebarRig.h"
#include "Recording/AudioFixtures.h"
#include "Support/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QFile>
#include <QTest>
#include <unistd.h>

namespace pm::recordings_column_test {

namespace {

using State = AppModel::TranscriptionState;
using test::SidebarRig;

// The time is an absolute one, so callers work it out from the rig's clock; that way a test
// decides exactly how many seconds are left.
State countdown(const QDateTime& until)
{
    State state;
    state.kind = State::Kind::countdown;
    state.until = until;
    return state;
}

// The message is shown to the user: the badge's tooltip puts it after "Transcription failed: ".
State failed(const QString& message)
{
    State state;
    state.kind = State::Kind::failed;
    state.message = message;
    return state;
}

// Turns a menu into one text for each action, a separator as "-" and a disabled action with "
// (off)" after its text. A single comparison of lists then checks the wording, the order and what
// is enabled.
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
    return texts;
}

// The result is in the viewport's coordinates and holds for the rows as they stand now. After a
// listing or a scroll it has to be asked for again.
QPoint center(const SidebarRig& rig, int row)
{
    return rig.column->list()->visualRect(rig.column->model().index(row)).center();
}

// The move goes to the viewport, not to the list, because the row's center is given in the
// viewport's coordinates.
void hover(SidebarRig& rig, int row)
{
    QTest::mouseMove(rig.column->list()->viewport(), center(rig, row));
}

} // namespace

TEST(RecordingsColumn, GroupsARealFolderByDayAndReadsTheDurationIntoTheDetails)
{
    SidebarRig rig;
    // This file and the next start two minutes apart on either side of midnight, so they must land
    // under different days.
    rig.folder.make("2026-09-25 23.59 Late call.m4a");
    rig.folder.make("2026-09-26 00.01 Early call.m4a");
    rig.folder.make("2025-03-03 10.00 Planning.m4a");
    // Seven seconds of real sound, which the details must show as 0:07. The other files here have
    // no readable duration.
    ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=7", "-c:a", "aac",
                              rig.folder.file("2026-09-26 14.03 Budget review.m4a")}));
    rig.start();

    EXPECT_TRUE(rig.waitForRows({"day: Today", "recording: Budget review", "recording: Early call", "day: Yesterday",
                                 "recording: Late call", "day: Monday, March 3, 2025", "recording: Planning"}))
        << rig.rows().join('\n').toStdString();
    EXPECT_EQ(rig.details("Early call"), "Started at 12:01 AM") << "a file that isn't audio has no duration";
    // A row can be listed before its duration has been read, so the ending is waited for before
    // the whole text is compared.
    EXPECT_TRUE(test::spinUntil([&] { return rig.details("Budget review").endsWith("0:07"); }, 60000));
    EXPECT_EQ(rig.details("Budget review"), "Started at 2:03 PM · Duration of 0:07");
}

// At the narrowest width the durations break the rows onto a second line: the first row in view
// stays where it is on screen all the same.
TEST(RecordingsColumn, DurationsComingInKeepTheRowsTheSelectionAndTheRowsInView)
{
    // At 300 the details stay on one line once they have their duration, at 220 they need two. The
    // rows in view must keep still in both cases.
    for (const int width : {300, 220}) {
        SCOPED_TRACE(width);
        SidebarRig rig;
        // Holding the reads keeps the rows without durations until the positions before the change
        // have been noted. It has to be set before the library starts to list.
        rig.durationReads->holds = true;
        const QString first = rig.folder.file("2026-09-20 10.00 Call 00.m4a");
        ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", first}));
        QStringList expected{"day: Sunday, September 20"};
        // Counts down because the list shows the newest first: Call 39 of 10:39 leads, and Call
        // 00, the file the others are copied from, comes last.
        for (int number = 39; number >= 1; --number) {
            ASSERT_TRUE(QFile::copy(first, rig.folder.file(QString::asprintf("2026-09-20 10.%02d Call %02d.m4a", number, number))));
            expected.append(QString::asprintf("recording: Call %02d", number));
        }
        expected.append("recording: Call 00");
        // The column gets its width between being built and the start of the watching, so the rows
        // are laid out at that width from their first listing.
        rig.build();
        rig.column->resize(width, 640);
        rig.library.startWatching();
        ASSERT_TRUE(rig.waitForRows(expected)) << rig.rows().join('\n').toStdString();

        QListView& list = *rig.column->list();
        rig.navigation.setSelection(MainWindowSelection::recording(rig.folder.file("2026-09-20 10.05 Call 05.m4a")));
        // A relayout still to come could move the rows, so positions are noted only after it is
        // done.
        ASSERT_TRUE(test::spinUntil([&] { return !rig.delegate().relayoutPending(); }));
        // Halfway down there are rows above the view. Their growing is what would push the visible
        // rows down if the scroll position weren't adjusted.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
        ASSERT_GT(list.verticalScrollBar()->value(), 0);
        const QModelIndex selected = list.currentIndex();
        ASSERT_EQ(rig.column->model().row(selected.row()).recording.title, "Call 05");
        // The row that covers the viewport's top edge, which may be partly scrolled out; its top
        // is then negative. The persistent index would follow the row if others were inserted
        // above it.
        const QPersistentModelIndex topRow = list.indexAt(QPoint(list.viewport()->rect().center().x(), 0));
        const int top = list.visualRect(topRow).top();
        const int bottom = list.verticalScrollBar()->maximum();
        // Connected after the first listing, so that the spies count only what the durations
        // cause.
        QSignalSpy removed(&rig.column->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rig.column->model(), &QAbstractItemModel::rowsInserted);

        rig.durationReads->step.letGo();
        EXPECT_TRUE(test::spinUntil([&] {
            const QStringList shown = rig.rows();
            // The first text is the day's title, which has no details, so the check begins at the
            // second. Cutting off "recording: " leaves the title by which details finds the row.
            return std::all_of(shown.begin() + 1, shown.end(), [&](const QString& row) {
                return rig.details(row.mid(QStringLiteral("recording: ").size())).endsWith("0:01");
            });
        }, 60000));
        ASSERT_TRUE(test::spinUntil([&] { return !rig.delegate().relayoutPending(); }));
        EXPECT_EQ(removed.count() + inserted.count(), 0) << "durations change rows in place";
        // Taller rows make the scroll range longer. That has to happen at 220 and must not happen
        // at 300, which shows that the two widths really take different paths.
        EXPECT_EQ(list.verticalScrollBar()->maximum() > bottom, width == 220) << "only the narrow rows grew";
        EXPECT_EQ(list.visualRect(topRow).top(), top) << "the first row in view stays in its place";
        EXPECT_EQ(list.currentIndex(), selected);
        EXPECT_EQ(rig.navigation.selection(),
                  MainWindowSelection::recording(rig.folder.file("2026-09-20 10.05 Call 05.m4a")));
    }
}

// The same duration comes in at two widths. At 600 the details still fit on their line and the row
// is just painted again; at 220 they break, and the list has to be laid out anew.
TEST(RecordingsColumn, ADurationComingInLaysTheListOutAgainOnlyWhenItsRowGrows)
{
    for (const auto& [width, grows] : {std::pair{600, false}, std::pair{220, true}}) {
        SCOPED_TRACE(width);
        SidebarRig rig;
        rig.durationReads->holds = true;
        ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=7", "-c:a", "aac",
                                  rig.folder.file("2026-09-26 14.03 Budget review.m4a")}));
        rig.build();
        rig.column->resize(width, 640);
        rig.library.startWatching();
        ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Budget review"})) << rig.rows().join('\n').toStdString();
        QListView& list = *rig.column->list();
        const QModelIndex index = rig.column->model().index(*rig.rowOf("Budget review"));
        // A height above 0 says that the row has been laid out, and no pending relayout says that
        // the height is final. Only then can it serve as the one to compare with.
        ASSERT_TRUE(test::spinUntil([&] { return list.visualRect(index).height() > 0 && !rig.delegate().relayoutPending(); }));
        const int height = list.visualRect(index).height();
        QSignalSpy relayouts(&rig.delegate(), &RecordingRowDelegate::laidOutAgain);

        rig.durationReads->step.letGo();
        ASSERT_TRUE(test::spinUntil([&] { return rig.details("Budget review").endsWith("0:07"); }, 60000));
        if (grows) {
            // The new text can be there before the row has its new height, so the growth is waited
            // for.
            EXPECT_TRUE(test::spinUntil([&] { return list.visualRect(index).height() > height; }))
                << "the details break onto a second line";
        } else {
            // The count catches a relayout that has already happened, the pending flag one that is
            // still to come; both are needed to show that there is none.
            EXPECT_EQ(relayouts.count(), 0);
            EXPECT_FALSE(rig.delegate().relayoutPending()) << "a row that keeps its height is only painted again";
            EXPECT_EQ(list.visualRect(index).height(), height);
        }
    }
}

// The rows first stand at the height of the last row measured with the same parts, and are
// measured a slice per turn, and before they show when they come into view. With the durations
// kept from a last launch, at a width where the details of a start before 10 AM fit on one line
// and later ones don't, the early rows are estimated a line too tall: the rows in view and the
// selection stay where they are while they are measured, and in the end each row is as tall as
// its lines.
TEST(RecordingsColumn, RowsMeasuredAfterTheirEstimateKeepTheRowsInViewAndTheSelection)
{
    SidebarRig rig;
    rig.durationReads->holds = true;
    // Built while the folder is still empty, because the delegate is needed to find the width
    // before the files are made.
    rig.build();
    QListView& list = *rig.column->list();
    const QFont font = list.font();
    // Makes an item for measuring only, which isn't in the library. Its 125 seconds read as 2:05,
    // the same duration the real rows get below, so both have texts of the same form.
    const auto startingAt = [](int hour, int minute) {
        RecordingLibrary::Item item;
        item.url = QStringLiteral("/call.m4a");
        item.title = QStringLiteral("Call");
        item.date = QDateTime(QDate(2026, 9, 20), QTime(hour, minute)).toUTC();
        item.duration = 125;
        return item;
    };
    // Counts the lines the delegate itself breaks the details into at a width. The rectangle has
    // no height, as only the width is of interest here.
    const auto lines = [&](const RecordingLibrary::Item& item, int width) {
        return rig.delegate().layout(QRect(0, 0, width, 0), item, rig.delegate().badge(item), font).detailLines.size();
    };
    // Goes down from 400 a pixel at a time to the first width where "Started at 11:58 AM ·
    // Duration of 2:05" takes two lines and the same text with 9:58 AM takes one. If the font
    // allows no such width the search ends at 100, and the assertion after it stops the test.
    int width = 400;
    while (width > 100 && !(lines(startingAt(11, 58), width) == 2 && lines(startingAt(9, 58), width) == 1))
        --width;
    ASSERT_GT(width, 100) << "no width parts the short details from the long ones";
    // The scroll bar takes its width from the viewport, so it is added here to leave the rows
    // exactly the width found.
    rig.column->resize(width + list.verticalScrollBar()->sizeHint().width(), 640);
    // A start every two minutes from 9:00 to 11:58 makes 90 recordings, 30 of them before 10 AM
    // with the shorter details. With the day's title that is the 91 rows waited for below.
    for (int hour = 9; hour < 12; ++hour) {
        for (int minute = 0; minute < 60; minute += 2)
            rig.folder.make(QString::asprintf("2026-09-20 %02d.%02d Call %02d%02d.m4a", hour, minute, hour, minute));
    }
    DurationCache::Entries kept;
    // The entries take their paths and stamps from a listing of the files just made, so they
    // describe these very files. The reads are held, so the durations can come only from here.
    for (const RecordingLibrary::Item& item : RecordingLibrary::list(rig.folder.path()).items)
        kept.insert(item.url, {item.stamp, 125});
    const QString durations = rig.folder.file("Durations.json");
    ASSERT_TRUE(DurationCache::write(durations, kept));
    // The durations file is set before the watching starts, so the rows can have their durations
    // from their first listing on.
    rig.library.setDurationsFile(durations);
    // Chosen before it is listed: the list scrolls to it, into the early rows, as they arrive,
    // before any of them is measured but those in view.
    const MainWindowSelection chosen = MainWindowSelection::recording(rig.folder.file("2026-09-20 09.30 Call 0930.m4a"));
    rig.navigation.setSelection(chosen);
    QHash<int, int> inView;
    QPersistentModelIndex topRow;
    int top = 0;
    // Notes the heights and the place of the rows in view at the moment the chosen row becomes
    // current, which is before the remaining rows have been measured. Waiting for the listing and
    // looking afterwards could miss that state.
    QObject::connect(list.selectionModel(), &QItemSelectionModel::currentChanged, &list, [&](const QModelIndex& current) {
        // Only the first time counts: once heights are noted, later changes leave them alone.
        // Another row may become current earlier, which the title sorts out.
        if (!inView.isEmpty() || !current.isValid() || rig.column->model().row(current.row()).recording.title != "Call 0930")
            return;
        for (int row = RecordingsListModel::kFixedRows; row < rig.column->model().rowCount(); ++row) {
            const QRect rect = list.visualRect(rig.column->model().index(row));
            // Rows cut off by an edge of the viewport count as in view too.
            if (rect.intersects(list.viewport()->rect()))
                inView.insert(row, rect.height());
        }
        topRow = list.indexAt(QPoint(list.viewport()->rect().center().x(), 0));
        top = list.visualRect(topRow).top();
    });
    QSignalSpy relayouts(&rig.delegate(), &RecordingRowDelegate::laidOutAgain);
    rig.library.startWatching();
    ASSERT_TRUE(test::spinUntil([&] { return rig.rows().size() == 91; }, 30000)) << rig.rows().join('\n').toStdString();
    ASSERT_EQ(rig.details("Call 0930"), "Started at 9:30 AM · Duration of 2:05");
    // The line counts at the end are taken for this width, so they say something about the rows
    // only if the viewport really has it.
    ASSERT_EQ(list.viewport()->width(), width);
    const int early = *rig.rowOf("Call 0930");
    ASSERT_TRUE(inView.contains(early)) << "the list scrolled to the chosen row";
    ASSERT_TRUE(topRow.isValid());
    // There must be rows above the one at the top. If it were the first row after the fixed ones,
    // measuring the others couldn't move it and its staying in place would prove nothing.
    ASSERT_NE(topRow.row(), RecordingsListModel::kFixedRows);

    // Measuring an estimate can ask for a relayout, so the heights are final only when neither is
    // outstanding.
    ASSERT_TRUE(test::spinUntil([&] { return !rig.delegate().estimatesPending() && !rig.delegate().relayoutPending(); }));
    EXPECT_GT(relayouts.count(), 0) << "the estimates were measured and found a line too tall";
    EXPECT_EQ(list.visualRect(topRow).top(), top) << "the first row in view stays in its place";
    EXPECT_EQ(list.currentIndex().row(), early);
    EXPECT_EQ(rig.navigation.selection(), chosen);
    // Collects the different heights found for each number of lines. A row left at a wrong
    // estimate would add a second height to its set.
    QHash<qsizetype, QSet<int>> heightsByLines;
    for (int row = RecordingsListModel::kFixedRows; row < rig.column->model().rowCount(); ++row) {
        if (rig.column->model().row(row).kind != RecordingsListModel::Kind::recording)
            continue;
        const int height = list.visualRect(rig.column->model().index(row)).height();
        heightsByLines[lines(rig.column->model().row(row).recording, width)].insert(height);
        if (inView.contains(row)) {
            EXPECT_EQ(height, inView[row]) << "the rows in view were measured before they showed";
        }
    }
    // A number of lines that never came up gives an empty set, which fails here too. The sets
    // therefore have an element by the time their first ones are compared.
    ASSERT_EQ(heightsByLines[1].size(), 1) << "every row is as tall as its lines";
    ASSERT_EQ(heightsByLines[2].size(), 1) << "every row is as tall as its lines";
    EXPECT_LT(*heightsByLines[1].begin(), *heightsByLines[2].begin());
    test::saveScreenshot(*rig.column, "sidebar-measured-rows");
}

// Recordings arriving and leaving above the rows in view are rows inserted and removed: the rows
// in view stay where they are on screen and the selection stays. At its top the list shows a new
// recording.
TEST(RecordingsColumn, RecordingsArrivingAndLeavingAboveKeepTheRowsInViewAndTheSelection)
{
    SidebarRig rig;
    for (int number = 0; number < 40; ++number)
        rig.folder.make(QString::asprintf("2026-09-20 10.%02d Call %02d.m4a", number, number));
    rig.start();
    ASSERT_TRUE(test::spinUntil([&] { return rig.rows().size() == 41; }, 30000)) << rig.rows().join('\n').toStdString();
    QListView& list = *rig.column->list();
    QScrollBar& bar = *list.verticalScrollBar();
    const MainWindowSelection chosen = MainWindowSelection::recording(rig.folder.file("2026-09-20 10.05 Call 05.m4a"));
    rig.navigation.setSelection(chosen);
    bar.setValue(bar.maximum() / 2);
    ASSERT_GT(bar.value(), 0);
    // The row is followed by its title from here on, because each step below changes its number.
    const int middle = list.indexAt(list.viewport()->rect().center()).row();
    // The middle of the viewport could also fall on a day's title, which has no recording to
    // follow.
    ASSERT_EQ(rig.column->model().row(middle).kind, RecordingsListModel::Kind::recording);
    const QString title = rig.column->model().row(middle).recording.title;
    const int top = list.visualRect(rig.column->model().index(middle)).top();

    // The steps build on each other and need this order: the third removes the Call 40 that the
    // first made, and the fourth the whole day that the second made. Each of them changes only
    // rows above the one being followed.
    const struct {
        const char* what;
        QStringList made;
        QStringList removed;
        QString title;   // shown once the library has the change, or gone
        bool listed;
    } steps[] = {
        {"a newer recording", {"2026-09-20 11.00 Call 40.m4a"}, {}, "Call 40", true},
        {"a newer day", {"2026-09-21 09.00 Next day.m4a", "2026-09-21 09.30 Later.m4a"}, {}, "Later", true},
        {"recordings leaving", {}, {"2026-09-20 11.00 Call 40.m4a", "2026-09-20 10.39 Call 39.m4a"}, "Call 39", false},
        {"a day leaving", {}, {"2026-09-21 09.00 Next day.m4a", "2026-09-21 09.30 Later.m4a"}, "Next day", false},
    };
    for (const auto& step : steps) {
        for (const QString& name : step.made)
            rig.folder.make(name);
        for (const QString& name : step.removed)
            ASSERT_TRUE(QFile::remove(rig.folder.file(name))) << step.what;
        rig.list();
        // One condition serves arrivals and departures: the title must be found where listed is
        // true and be gone where it is false.
        ASSERT_TRUE(test::spinUntil([&] { return rig.rowOf(step.title).has_value() == step.listed; }, 30000))
            << step.what;
        const std::optional<int> row = rig.rowOf(title);
        ASSERT_TRUE(row) << step.what;
        // The position is compared with the one noted before the first step, so small shifts can't
        // add up unnoticed from step to step.
        EXPECT_EQ(list.visualRect(rig.column->model().index(*row)).top(), top) << step.what;
        EXPECT_EQ(rig.navigation.selection(), chosen) << step.what;
        EXPECT_EQ(list.currentIndex().row(), rig.rowOf("Call 05").value_or(-1)) << step.what;
    }

    // At the very top the rule is reversed: the position stays 0 and the new row pushes the others
    // down, where further down the list it would have come in out of sight.
    bar.setValue(0);
    rig.folder.make("2026-09-22 08.00 Newest.m4a");
    rig.list();
    ASSERT_TRUE(test::spinUntil([&] { return rig.rowOf("Newest").has_value(); }, 30000));
    EXPECT_EQ(bar.value(), 0);
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(rig.column->model().index(*rig.rowOf("Newest")))))
        << "at the top of the list the new recording shows";
    EXPECT_EQ(rig.navigation.selection(), chosen);
    test::saveScreenshot(*rig.column, "sidebar-new-recording-at-the-top");
}

// The year is left out for days of the current year and written for others, even for December 31,
// 2025, less than nine months back. Only the two latest days have names of their own.
TEST(RecordingsColumn, TitlesDaysInTheLocalesWords)
{
    // One minute past midnight, the day before is already Yesterday: what counts is the calendar
    // date, not the hours gone by.
    const QDateTime now(QDate(2026, 9, 26), QTime(0, 1));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const struct {
        QDate day;
        QLocale locale;
        const char* title;
    } cases[] = {
        {QDate(2026, 9, 26), english, "Today"},
        {QDate(2026, 9, 25), english, "Yesterday"},
        {QDate(2026, 9, 24), english, "Thursday, September 24"},
        {QDate(2026, 3, 3), english, "Tuesday, March 3"},
        {QDate(2025, 3, 3), english, "Monday, March 3, 2025"},
        {QDate(2025, 12, 31), english, "Wednesday, December 31, 2025"},
        {QDate(2026, 3, 3), german, "Dienstag, 3. März"},
        {QDate(2025, 3, 3), german, "Montag, 3. März 2025"},
    };
    // The expected titles go through fromUtf8 because of the umlaut in "März".
    for (const auto& c : cases)
        EXPECT_EQ(RecordingsColumn::title(c.day, now.toLocalTime().date(), c.locale), QString::fromUtf8(c.title)) << c.title;
}

// The days' titles are kept between rebuilds of the rows, for the day and the locale they were
// made in: past midnight, or in another language, the same days are titled anew.
TEST(RecordingsColumn, DaysAreTitledAnewPastMidnightAndInAnotherLocale)
{
    SidebarRig rig;
    for (const char* name : {"2026-09-26 14.03 Call.m4a", "2026-09-24 11.00 Standup.m4a"})
        rig.folder.make(name);
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call", "day: Thursday, September 24", "recording: Standup"}));

    rig.clock.advance(10 * 3600);   // 01:00 on the 27th
    // The new file brings a new listing after the clock has moved, and with it new rows. The 26th
    // turns from Today into Yesterday, while the 24th keeps its written date.
    rig.folder.make("2026-09-20 10.00 Planning.m4a");
    EXPECT_TRUE(rig.waitForRows({"day: Yesterday", "recording: Call", "day: Thursday, September 24", "recording: Standup",
                                 "day: Sunday, September 20", "recording: Planning"}))
        << rig.rows().join('\n').toStdString();

    // The weekday and month names come from the locale and change with it. "Yesterday" is a text
    // for translators, and no German translation is installed here, so it stays in English.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    rig.folder.make("2026-09-19 10.00 Review.m4a");
    EXPECT_TRUE(rig.waitForRows({"day: Yesterday", "recording: Call", "day: Donnerstag, 24. September",
                                 "recording: Standup", "day: Sonntag, 20. September", "recording: Planning",
                                 "day: Samstag, 19. September", "recording: Review"}))
        << rig.rows().join('\n').toStdString();
}

// Days are made of neighbours only, without sorting. D belongs to the 26th like A and B, but
// follows C of the 25th, so it opens a third group with the same date.
TEST(RecordingsColumn, GroupsOnlyRunsOfOneDayInListOrder)
{
    const auto item = [](const char* title, const QDateTime& date) {
        RecordingLibrary::Item made;
        made.title = title;
        // The dates are handed over in UTC, as a recording has them, so the grouping has to go
        // back to local time. B at 0:00:00 and C at 23:59:59 the day before are the closest two
        // starts can be on different days.
        made.date = date.toUTC();
        return made;
    };
    const QDate day(2026, 9, 26);
    const QList<RecordingLibrary::Item> items = {item("A", QDateTime(day, QTime(14, 3))),
                                                 item("B", QDateTime(day, QTime(0, 0))),
                                                 item("C", QDateTime(day.addDays(-1), QTime(23, 59, 59))),
                                                 item("D", QDateTime(day, QTime(9, 0)))};
    const QList<RecordingsColumn::Day> days = RecordingsColumn::days(items);
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0], (RecordingsColumn::Day{day, {items[0], items[1]}}));
    EXPECT_EQ(days[1], (RecordingsColumn::Day{day.addDays(-1), {items[2]}}));
    EXPECT_EQ(days[2], (RecordingsColumn::Day{day, {items[3]}}));
}

TEST(RecordingsColumn, AnUnwatchedEmptyLibraryExplainsWhereRecordingsGo)
{
    SidebarRig rig;
    // A folder below the home folder, which the notice must shorten to "~". The watching is never
    // started in this test, and the notice has to show without it.
    rig.library.setFolder(QDir::homePath() + "/Documents/Parleyminder");
    rig.build();
    EXPECT_TRUE(rig.waitForRows(
        {"notice: No Recordings Yet | Recorded calls are saved in ~/Documents/Parleyminder."}));
    const auto* notice = rig.column->findChild<NoticeText*>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "No Recordings Yet");
    EXPECT_EQ(notice->message(), "Recorded calls are saved in ~/Documents/Parleyminder.");
    test::saveScreenshot(*rig.column, "sidebar-empty-library");
}

TEST(RecordingsColumn, AWatchedLibraryShowsNoNoticeWhileItLoads)
{
    SidebarRig rig;
    // Started before the column is built, so the column finds the library in its loading state.
    rig.library.startWatching();
    ASSERT_EQ(rig.library.status(), RecordingLibrary::Status::loading());
    rig.build();
    // Looked at right away, without waiting: as long as the library loads, an empty list mustn't
    // claim that there are no recordings.
    EXPECT_EQ(rig.rows(), QStringList());
    EXPECT_TRUE(rig.waitForRows({"notice: No Recordings Yet | Recorded calls are saved in " +
                                 rig.folder.path().replace(QDir::homePath(), "~") + "."}))
        << "its first listing finds the folder empty";
}

TEST(RecordingsColumn, ASearchWithoutMatchesSaysSoUntilItIsCleared)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Budget review.m4a");
    // The transcript shares its name with the recording, so the search has a title and a text to
    // look through. Neither has "zebra" in it.
    rig.folder.make("2026-09-26 14.03 Budget review.txt", "Budget review\n\nAnn: The budget.\n");
    rig.start();
    const QStringList listed = {"day: Today", "recording: Budget review"};
    ASSERT_TRUE(rig.waitForRows(listed));

    QLineEdit* field = rig.column->searchField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderText(), "Search");
    rig.search.setText("zebra");
    // The field and the search text are tied in both directions. This is the way into the field;
    // the key typed below goes the other way.
    EXPECT_EQ(field->text(), "zebra") << "text set elsewhere shows in the field at once";
    EXPECT_TRUE(rig.waitForRows({"notice: No Results | No recording’s title or transcript contains “zebra”."}))
        << rig.rows().join('\n').toStdString();
    test::saveScreenshot(*rig.column, "sidebar-no-results");

    QTest::keyClicks(field, "s");
    EXPECT_EQ(rig.search.text(), "zebras") << "typing writes the search text";
    // Clearing the field clears the search text as well, which must bring the full list back.
    field->clear();
    EXPECT_EQ(rig.search.text(), "");
    EXPECT_TRUE(rig.waitForRows(listed)) << rig.rows().join('\n').toStdString();
}

// Registered once more to run unprivileged: root may open any folder.
TEST(RecordingsColumnUnprivileged, AFolderThatCantBeOpenedSaysSoWithoutAButton)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can open every folder; checked by the unprivileged run";
    SidebarRig rig;
    const QString locked = QDir::homePath() + "/Locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    // With no permissions at all, even the owner can't open the folder.
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    rig.library.setFolder(locked);
    rig.start();
    // The result is kept for later instead of being asserted here, because a failed assertion
    // would leave the test before the permissions are given back.
    const bool shown = rig.waitForRows({"notice: Can't Open the Recordings Folder | Parleyminder isn't allowed to open "
                                        "~/Locked. Check the folder's permissions in the file manager."});
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(shown) << rig.rows().join('\n').toStdString();
    const auto* notice = rig.column->findChild<NoticeText*>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->findChildren<QAbstractButton*>().isEmpty());
}

TEST(RecordingsColumn, BadgesFollowTheTranscriptionStates)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Call.m4a");
    rig.folder.make("2026-09-26 14.03 Call.txt", "Call\n");
    rig.folder.make("2026-09-26 11.00 Standup.m4a");
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call", "recording: Standup"}));
    const QString call = rig.shownItem("Call").url;
    const QString standup = rig.shownItem("Standup").url;
    using Kind = TranscriptionBadge::Kind;

    // The text file beside Call is enough to make it transcribed, without any state being set.
    // Standup has neither a text nor a state, hence no badge.
    EXPECT_EQ(rig.delegate().badge(rig.shownItem("Call")).kind, Kind::transcribed);
    EXPECT_EQ(rig.delegate().badge(rig.shownItem("Call")).toolTip, "Transcribed");
    EXPECT_EQ(rig.delegate().badge(rig.shownItem("Standup")).kind, Kind::none);
    EXPECT_TRUE(rig.ticks.pendingDelays().isEmpty()) << "nothing to redraw without a countdown";

    rig.app.states.transcriptions.setTranscription(standup, countdown(rig.clock.now().addMSecs(12400)));
    const TranscriptionBadge counting = rig.delegate().badge(rig.shownItem("Standup"));
    EXPECT_EQ(counting.kind, Kind::countdown);
    EXPECT_EQ(counting.toolTip, "Transcription starts soon");
    // Seconds are rounded up: 12.4 left read as 13.
    EXPECT_EQ(rig.delegate().badgeText(counting), "13 s");
    EXPECT_EQ(rig.ticks.pendingDelays(), QList<double>{1.0});
    // The clock and the ticks move separately. The clock decides what is left, here 11.4 seconds
    // shown as 12, and the ticks only set off the next redraw.
    rig.clock.advance(1);
    rig.ticks.advance(1);
    EXPECT_EQ(rig.delegate().badgeText(counting), "12 s");
    EXPECT_EQ(rig.ticks.pendingDelays(), QList<double>{1.0}) << "the redraw goes on every second";
    // Only the clock moves this time, to 8.6 seconds past the end. The text follows at once, as it
    // is worked out from the clock whenever it is asked for.
    rig.clock.advance(20);
    EXPECT_EQ(rig.delegate().badgeText(counting), "0 s") << "never below 0";

    rig.app.states.transcriptions.setTranscription(standup, failed("The key was refused."));
    const TranscriptionBadge failure = rig.delegate().badge(rig.shownItem("Standup"));
    EXPECT_EQ(failure.kind, Kind::failed);
    EXPECT_EQ(failure.symbol, "exclamationmark.triangle.fill");
    // Gray is what the caller offers as the color, but a failure comes in its own orange.
    EXPECT_EQ(failure.tint(Qt::gray), QColor(255, 149, 0));
    EXPECT_EQ(failure.toolTip, "Transcription failed: The key was refused.");
    EXPECT_EQ(failure.accessibleName, "Transcription failed");
    EXPECT_TRUE(rig.ticks.pendingDelays().isEmpty()) << "the redraw stops with the countdown";

    State done;
    done.kind = State::Kind::done;
    rig.app.states.transcriptions.setTranscription(call, done);
    EXPECT_EQ(rig.delegate().badge(rig.shownItem("Call")).kind, Kind::transcribed);
}

TEST(RecordingsColumn, TheContextMenuOffersWhatTheRecordingAllows)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Call.m4a");
    rig.folder.make("2026-09-26 14.03 Call.txt", "Call\n");
    // This file belongs to Call and gets no row of its own, as the rows expected below show.
    rig.folder.make("2026-09-26 14.03 Call - Microphone.m4a");
    rig.folder.make("2026-09-26 11.00 Standup.m4a");
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call", "recording: Standup"}));
    const RecordingLibrary::Item call = rig.shownItem("Call");
    const RecordingLibrary::Item standup = rig.shownItem("Standup");

    // The menu is made without a parent, so the pointer here has to own it.
    std::unique_ptr<QMenu> menu(rig.column->contextMenu(call, nullptr));
    EXPECT_EQ(actionTexts(*menu),
              QStringList({"Show in File Manager", "Open Transcript", "-", "Rename…", "Move to Trash"}));
    // The actions are triggered by their places in the list just compared: 0 shows the files, 1
    // opens the transcript, 2 is the separator and 3 asks for the new name.
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_EQ(rig.shownInFileManager, QList<QStringList>{call.allFiles()});
    EXPECT_EQ(rig.opened, QList<QUrl>{QUrl::fromLocalFile(rig.folder.file("2026-09-26 14.03 Call.txt"))});
    menu->actions()[3]->trigger();
    EXPECT_EQ(rig.navigation.renaming(), MainWindowNavigation::RenameRequest{call.url});

    // A transcript that doesn't exist takes its action out of the menu, while a transcription
    // about to start leaves Rename and Move to Trash in place but turned off.
    rig.app.states.transcriptions.setTranscription(standup.url, countdown(rig.clock.now().addSecs(30)));
    menu.reset(rig.column->contextMenu(standup, nullptr));
    EXPECT_EQ(actionTexts(*menu),
              QStringList({"Show in File Manager", "-", "Rename… (off)", "Move to Trash (off)"}))
        << "no transcript, and nothing changes while the transcription waits";
}

TEST(RecordingsColumn, SelectingRowsSetsTheShownRecordingAndFollowsIt)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Call.m4a");
    rig.folder.make("2026-09-25 11.00 Standup.m4a");
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call", "day: Yesterday", "recording: Standup"}));
    QListView& list = *rig.column->list();
    const int call = *rig.rowOf("Call");

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, center(rig, call));
    EXPECT_EQ(rig.navigation.selection(), MainWindowSelection::recording(rig.shownItem("Call").url));
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    EXPECT_EQ(rig.navigation.selection(), MainWindowSelection::recording(rig.shownItem("Standup").url))
        << "the arrow skips the day's title";

    // Five pixels above the viewport's lower edge, which with just two recordings lies below the
    // last row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, list.viewport()->height() - 5));
    EXPECT_EQ(rig.navigation.selection(), MainWindowSelection::recording(rig.shownItem("Standup").url))
        << "clicking empty space keeps the selection";
    EXPECT_TRUE(test::spinUntil([&] { return list.selectionModel()->isSelected(rig.column->model().index(*rig.rowOf("Standup"))); }));

    // Now the other way round: the selection is set in the navigation and the list has to follow.
    // Row 0 is the recorder's.
    rig.navigation.setSelection(MainWindowSelection::recorder());
    EXPECT_TRUE(list.selectionModel()->isSelected(rig.column->model().index(0)));
    rig.navigation.setSelection(MainWindowSelection::recording(rig.shownItem("Call").url));
    EXPECT_TRUE(list.selectionModel()->isSelected(rig.column->model().index(call)));
}

TEST(RecordingsColumn, TheTrashButtonShowsOnTheHoveredOrSelectedRowAndTrashes)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Call.m4a");
    rig.folder.make("2026-09-26 11.00 Standup.m4a");
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call", "recording: Standup"}));
    const int call = *rig.rowOf("Call");
    // Not constant, because the recording added below moves this row down and its number is looked
    // up again.
    int standup = *rig.rowOf("Standup");
    const QString standupURL = rig.shownItem("Standup").url;
    EXPECT_FALSE(rig.delegate().showsTrash(call, false));

    hover(rig, call);
    EXPECT_TRUE(rig.column->model().hover(rig.shownItem("Call").url)->isHovered());
    EXPECT_TRUE(rig.delegate().showsTrash(call, false));
    EXPECT_FALSE(rig.delegate().showsTrash(standup, false));
    EXPECT_TRUE(rig.delegate().showsTrash(standup, true)) << "a selected row shows its button";
    // The new recording of 15:00 goes above the other two, so their rows shift down while the
    // pointer stays where it is.
    rig.folder.make("2026-09-26 15.00 Later.m4a");
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Later", "recording: Call", "recording: Standup"}))
        << "a listing moves the rows under the pointer";
    standup = *rig.rowOf("Standup");
    hover(rig, standup);
    EXPECT_FALSE(rig.column->model().hover(rig.shownItem("Call").url)->isHovered());
    EXPECT_TRUE(rig.column->model().hover(rig.shownItem("Standup").url)->isHovered());

    const QRect rect = rig.column->list()->visualRect(rig.column->model().index(standup));
    const RecordingLibrary::Item standupItem = rig.shownItem("Standup");
    // The Trash button is a part of the row's layout and not a widget, so its place is taken from
    // the delegate and the click goes to the viewport at that point.
    const QPoint trash =
        rig.delegate().layout(rect, standupItem, rig.delegate().badge(standupItem), rig.column->list()->font()).trash.center();
    // During a countdown a click on the button must do nothing at all, neither trash the files nor
    // select the row beneath it.
    rig.app.states.transcriptions.setTranscription(standupURL, countdown(rig.clock.now().addSecs(30)));
    QTest::mouseClick(rig.column->list()->viewport(), Qt::LeftButton, {}, trash);
    EXPECT_TRUE(QFile::exists(standupURL)) << "a recording waiting for its transcription stays";
    EXPECT_NE(rig.navigation.selection(), MainWindowSelection::recording(standupURL))
        << "the button takes the click, not the row";

    // With the state taken away, the same click at the same point does move the recording out of
    // the folder.
    rig.app.states.transcriptions.setTranscription(standupURL, std::nullopt);
    QTest::mouseClick(rig.column->list()->viewport(), Qt::LeftButton, {}, trash);
    rig.settle();
    EXPECT_FALSE(QFile::exists(standupURL));
    EXPECT_TRUE(rig.waitForRows({"day: Today", "recording: Later", "recording: Call"}));
}

TEST(RecordingsColumn, PlacesTheImportInProgressAboveTheDays)
{
    SidebarRig rig;
    rig.folder.make("2026-09-26 14.03 Call.m4a");
    rig.start();
    ASSERT_TRUE(rig.waitForRows({"day: Today", "recording: Call"}));
    rig.importer.importFiles({rig.folder.make("outside.wav")});
    EXPECT_TRUE(rig.waitForRows({"importing", "day: Today", "recording: Call"}));
    EXPECT_TRUE(rig.column->findChild<ImportRow*>());
    rig.imports.finish(0, test::ScriptedImport::End::succeed);
    EXPECT_TRUE(rig.waitForRows({"day: Today", "recording: Call"}));
    // The widget may outlast its row in the model by a few turns of the event loop, so its end is
    // waited for and not expected at once.
    EXPECT_TRUE(test::spinUntil([&] { return !rig.column->findChild<ImportRow*>(); })) << "the row goes with the import";
}

TEST(RecordingsColumn, ASearchRequestScrollsBackToTheTop)
{
    SidebarRig rig;
    // One recording on each of twenty days gives forty rows, a title and a recording for each day.
    // The day's number fills both places marked %1, so the 7th holds "Call 07".
    for (int day = 1; day <= 20; ++day)
        rig.folder.make(QStringLiteral("2026-09-%1 10.00 Call %1.m4a").arg(day, 2, 10, QLatin1Char('0')));
    rig.start();
    ASSERT_TRUE(test::spinUntil([&] { return rig.rows().size() == 40; }, 30000));
    QScrollBar& bar = *rig.column->list()->verticalScrollBar();
    bar.setValue(bar.maximum());
    ASSERT_GT(bar.value(), 0);
    rig.navigation.requestSearchField();
    EXPECT_EQ(bar.value(), 0);
}

TEST(RecordingsColumn, LooksRightWithSixRecordingsOverThreeDays)
{
    SidebarRig rig;
    const char* names[] = {"2026-09-26 14.03 Budget review", "2026-09-26 09.30 Standup", "2026-09-25 16.45 Design critique",
                           "2026-09-25 11.00 Customer call with a rather long title", "2025-03-03 10.00 Planning",
                           "2025-03-03 08.15 Hiring sync"};
    for (const char* name : names)
        rig.folder.make(QString::fromUtf8(name) + ".m4a");
    rig.folder.make("2026-09-25 16.45 Design critique.txt", "Design critique\n");
    rig.start();
    // Six recordings and three days' titles make nine rows.
    ASSERT_TRUE(test::spinUntil([&] { return rig.rows().size() == 9; }, 30000));
    rig.app.states.transcriptions.setTranscription(rig.shownItem("Standup").url, countdown(rig.clock.now().addSecs(42)));
    rig.app.states.transcriptions.setTranscription(rig.shownItem("Planning").url, failed("The key was refused."));
    State running;
    running.kind = State::Kind::running;
    running.progress = TranscriptionProgress::transcribing(1, 3);
    rig.app.states.transcriptions.setTranscription(rig.shownItem("Hiring sync").url, running);
    EXPECT_EQ(rig.delegate().badge(rig.shownItem("Hiring sync")).toolTip, running.progress.label());
    // A countdown and a running transcription are both in the list, yet there is one pending tick,
    // and it has the shorter delay.
    EXPECT_EQ(rig.ticks.pendingDelays(), QList<double>{0.125}) << "a running indicator turns more often";
    rig.navigation.setSelection(MainWindowSelection::recording(rig.shownItem("Budget review").url));
    // Hovers over a row other than the selected one, so that the screenshot has both backgrounds.
    hover(rig, *rig.rowOf("Design critique"));
    // The background fades in, so the picture has to wait until it is fully there.
    EXPECT_TRUE(test::spinUntil([&] { return rig.delegate().hoverOpacity(*rig.rowOf("Design critique")) == 1; }));
    EXPECT_EQ(rig.delegate().hoverOpacity(*rig.rowOf("Budget review")), 0);
    EXPECT_FALSE(rig.column->model().recorderHover().isHovered());
    test::saveScreenshot(*rig.column, "sidebar-six-recordings");
    EXPECT_TRUE(rig.delegate().showsTrash(*rig.rowOf("Design critique"), false));
}

// The second line of a row with its transcript and Trash symbols, at the sidebar's narrowest
// and its first width, in the C locale's time (15:00:00) and in English (3:00 PM).
TEST(RecordingsColumn, RowsShowTheirWholeDetailsBesideTheirSymbols)
{
    for (const int width : {220, 270}) {
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            SCOPED_TRACE(QString("%1 at %2").arg(locale.name()).arg(width).toStdString());
            SidebarRig rig;
            // Set before the column is built and anything is listed, so the rows are written in
            // this locale from the start.
            QLocale::setDefault(locale);
            // 3723 seconds are 1:02:03, one hour, two minutes and three seconds, which gives the
            // details a long duration. The low rate and single channel keep an hour of silence
            // small.
            ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "3723", "-c:a", "aac",
                                      "-b:a", "8k", rig.folder.file("2026-09-26 15.00 Long call.m4a")}));
            rig.folder.make("2026-09-26 15.00 Long call.txt", "Long call\n");
            rig.folder.make("2026-09-26 09.30 Standup.m4a");
            rig.build();
            rig.column->resize(width, 640);
            rig.library.startWatching();
            // The row is looked for first, so the details are asked for only once it is there.
            ASSERT_TRUE(test::spinUntil([&] { return rig.rowOf("Long call") && rig.details("Long call").endsWith("1:02:03"); },
                                        60000));
            const RecordingLibrary::Item call = rig.shownItem("Long call");
            rig.navigation.setSelection(MainWindowSelection::recording(call.url));
            // Selected and transcribed, the row has both its Trash button and its badge, which
            // leaves the details the least room.
            ASSERT_TRUE(rig.delegate().showsTrash(*rig.rowOf("Long call"), true));
            ASSERT_EQ(rig.delegate().badge(call).kind, TranscriptionBadge::Kind::transcribed);
            ASSERT_TRUE(test::spinUntil([&] { return !rig.delegate().relayoutPending(); }));

            const QFont font = rig.column->list()->font();
            // The widths are measured in the font of the details, which is derived from the list's
            // font and may differ from it.
            const QFontMetrics details(RecordingRowDelegate::detailsFont(font));
            // The two rows differ in what they have: Long call has a duration and a transcript,
            // Standup has neither.
            for (const QString title : {"Long call", "Standup"}) {
                SCOPED_TRACE(title.toStdString());
                const RecordingLibrary::Item item = rig.shownItem(title);
                const QRect row = rig.column->list()->visualRect(rig.column->model().index(*rig.rowOf(title)));
                const RecordingRowDelegate::Layout parts = rig.delegate().layout(row, item, rig.delegate().badge(item), font);
                // Joining the lines must give back the full text, so a line that was cut short
                // would show up here.
                EXPECT_EQ(parts.detailLines.join(" · "), RecordingRow::details(item, QLocale())) << "nothing left out";
                // No line may be wider than the space the layout gives to the details, or it would
                // run into the symbols.
                for (const QString& line : parts.detailLines)
                    EXPECT_LE(details.horizontalAdvance(line), parts.details.width()) << line.toStdString();
                EXPECT_GE(parts.details.height(), details.height() * parts.detailLines.size());
                EXPECT_TRUE(row.contains(parts.details)) << "the row is as tall as its lines";
                EXPECT_LT(parts.details.right(), parts.trash.left());
                // Only Long call has a badge, so only there is a place to compare with.
                if (title == QLatin1String("Long call")) {
                    EXPECT_LT(parts.details.right(), parts.badge.left());
                }
            }
            // The locale and the width are part of the name, so the four passes don't overwrite
            // each other's pictures.
            test::saveScreenshot(*rig.column, QString("sidebar-row-details-%1-%2").arg(locale.name()).arg(width));
        }
    }
}

} // namespace pm::recordings_column_test

namespace pm::recordings_column_test {

TEST(TranscriptionCountdown, ShowsTheWholeSecondsLeftOnceASecondAndNeverBelowZero)
{
    ManualClock clock(QDateTime(QDate(2026, 9, 26), QTime(15, 0)).toUTC());
    test::ManualCountdowns ticks;
    auto text = [](qint64 seconds) { return QStringLiteral("Transcription starts in %1 s").arg(seconds); };
    // 2.4 seconds are left at the start and round up to 3. The clock is declared before the label,
    // so it outlives it.
    auto label = std::make_unique<TranscriptionCountdown>(clock.now().addMSecs(2400), text, clock, ticks.start());
    EXPECT_EQ(label->text(), "Transcription starts in 3 s");
    const struct {
        double seconds;
        const char* shown;
    } steps[] = {{0.5, "Transcription starts in 3 s"}, {0.5, "Transcription starts in 2 s"},
                 {1.0, "Transcription starts in 1 s"}, {1.0, "Transcription starts in 0 s"},
                 {5.0, "Transcription starts in 0 s"}};
    for (const auto& step : steps) {
        // The clock moves before the ticks, so that a redraw reads the new time. After 0.5 s no
        // tick is due and the label still says 3, though 1.9 s are left; at 1 s it redraws with
        // 1.4 left and says 2, then 1 at 0.4 left, then 0 from there on.
        clock.advance(step.seconds);
        ticks.advance(step.seconds);
        EXPECT_EQ(label->text(), step.shown) << "after " << ticks.now() << " s";
    }
    // The label goes on ticking once a second even after reaching 0.
    EXPECT_EQ(ticks.pendingDelays(), QList<double>{1.0});
    label.reset();
    EXPECT_TRUE(ticks.pendingDelays().isEmpty()) << "the ticks end with the label";
}

} // namespace pm::recordings_column_test

namespace pm::recordings_column_test {

// The opacity runs between 0 and 1 over several turns of the event loop, and the callback asks for
// a repaint on the way. Right after the hover begins it must still be below 1.
TEST(HoverFade, EasesTheBackgroundInAndOutWithTheHover)
{
    RowHover hover;
    int repaints = 0;
    HoverFade fade(hover, [&] { ++repaints; });
    EXPECT_EQ(fade.opacity(), 0);
    hover.setHovered(true);
    EXPECT_LT(fade.opacity(), 1) << "it fades in, not at once";
    EXPECT_TRUE(test::spinUntil([&] { return fade.opacity() == 1; }));
    EXPECT_GT(repaints, 0);
    hover.setHovered(false);
    EXPECT_TRUE(test::spinUntil([&] { return fade.opacity() == 0; }));
}

TEST(HoverHighlight, FollowsThePointerIntoAndOutOfARowWidget)
{
    RowHover hover;
    QWidget row;
    // The row is the highlight's parent and deletes it. The hover is declared before the row, so
    // it is still there when that happens.
    new HoverHighlight(hover, &row);
    // The events are sent straight to the widget, so the test needs neither a shown window nor a
    // real pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(hover.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(hover.isHovered());
    // The first argument says whether the row is hovered, the second whether it is selected; the
    // hover's background shows only for a hovered row that isn't selected.
    EXPECT_TRUE(HoverHighlight::showsBackground(true, false));
    EXPECT_FALSE(HoverHighlight::showsBackground(true, true)) << "a selected row keeps the selection's background";
    EXPECT_FALSE(HoverHighlight::showsBackground(false, false));
}

} // namespace pm::recordings_column_test
