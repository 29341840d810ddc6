/*
 * Drives the activity window as a user would, with clicks, keys and scrolling, and checks the
 * widgets against the view model and the log behind them. Requests to show or clear go through a
 * scripted windows object to the controller, which owns the window and the model. Entries recorded
 * in the log travel through the model to the list, while selection, expansion and the rows on
 * screen travel back from the list to the model. Layout and some updates wait for the event loop,
 * so tests spin until a state is reached, or flush posted events before checking that nothing
 * happened. The last test checks the bar's values without any window.
 */
#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "AppSettingsTestSupport.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/ActivityList.h"
#include "UI/ActivityListModel.h"
#include "UI/ActivityLogBar.h"
#include "UI/ActivityLogView.h"
#include "UI/ActivityLogViewModel.h"
#include "UI/ActivityRowDelegate.h"
#include "UI/ActivityWindow.h"
#include "UI/ActivityWindowController.h"
#include "UI/EmptyStateView.h"
#include "UI/PanelPlacement.h"
#include "UI/Pasteboard.h"
#include "UI/ShowInActivityButton.h"
#include "Support/ScriptedWindows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using test::spinUntil;
using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;
using Tab = ActivityWindowNavigation::Tab;

namespace {

// Takes a local time and stores it as UTC, so tests can place entries on either side of local
// midnight.
ActivityEntry entry(const QString& message, const QDateTime& date, Level level = Level::info,
                    Category category = Category::app, std::optional<QString> details = std::nullopt)
{
    return ActivityEntry{QUuid::createUuid(), date.toUTC(), level, category, message, std::move(details)};
}

ActivityEntry entry(const QString& message, Level level = Level::info, Category category = Category::app,
                    std::optional<QString> details = std::nullopt)
{
    // Starts an hour ago and moves on by a millisecond per entry. It is static, so entries made
    // through this overload keep rising in time across the whole test run.
    static qint64 next = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    return entry(message, QDateTime::fromMSecsSinceEpoch(++next, Qt::UTC), level, category, std::move(details));
}

// Collects label texts from the whole tree below the root. Visibility is judged relative to the
// window, so labels on a hidden page are left out.
QStringList texts(const QWidget* root)
{
    QStringList found;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root->window()) && !label->text().isEmpty())
            found.append(label->text());
    }
    return found;
}

// The title has to match exactly. The result is null when no button has it.
QPushButton* buttonTitled(const QWidget* root, const QString& title)
{
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// A press and release, then the double-click the platform reports for a second press.
void doubleClick(ActivityList& list, const QModelIndex& row)
{
    // Mouse events go to the viewport, which is where an item view handles them, and the row's
    // rectangle is in viewport coordinates too. The point is taken once, so the whole gesture
    // stays on the same spot even if the row changes height.
    const QPoint at = list.visualRect(row).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &twice);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
}

// Connects a log without files, new settings and a controller. The controller holds on to the log
// and the settings, so it is declared after them and destroyed before them.
class ActivityWindowTest : public ::testing::Test {
protected:
    explicit ActivityWindowTest(std::shared_ptr<ActivityStore> store = nullptr)
        : log(std::move(store), 500, 500, false)
    {
        // The callbacks send requests made to the scripted windows on to the controller. A button
        // that only knows the scripted windows thereby opens the real window.
        windows.on.showActivity = [this](const std::optional<ActivityFilter>& filter) { controller.show(filter); };
        windows.on.clearActivityLog = [this] { controller.clearLog(); };
    }

    // Asks for the window without a filter, so the tab and the filter stay as they are. The checks
    // are EXPECT because ASSERT can't be used in a function that returns a value.
    ActivityWindow& shownWindow()
    {
        windows.showActivity(std::nullopt);
        ActivityWindow* window = controller.window();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(spinUntil([window] { return window->isVisible(); }));
        return *window;
    }
    // Shows the window as a side effect, and so does list(). model() goes to the controller
    // directly and works without a window.
    ActivityLogView& logView() { return *shownWindow().logView(); }
    ActivityList& list() { return *logView().list(); }
    ActivityLogViewModel& model() { return controller.logModel(); }

    ActivityLog log;
    // New for each test, so a window frame stored by one test can't place the window of the next.
    std::shared_ptr<UserDefaults> defaults = test::freshSuite();
    // The controller gets the Processes page from this function. The object name is how tests
    // recognise which page is current.
    ActivityWindowController controller{log, *defaults, [](QWidget* parent) {
                                            auto* page = new QLabel(QStringLiteral("Processes"), parent);
                                            page->setObjectName(QStringLiteral("processes"));
                                            return page;
                                        }};
    test::ScriptedWindows windows;
};

} // namespace

TEST_F(ActivityWindowTest, AButtonOpensOneWindowFilteredAndALaterFilterReplacesItOnTheLog)
{
    // Of the five entries, three are recordings, and two of those are at least warnings. These two
    // are what the button's filter should leave.
    for (const ActivityEntry& recorded :
         {entry("Call detected", Level::info, Category::detection), entry("Recording started", Level::success,
                                                                           Category::recording),
          entry("Microphone lost", Level::warning, Category::recording),
          entry("Recording failed", Level::error, Category::recording),
          entry("Zoom.m4a transcribed", Level::success, Category::transcription)})
        log.record(recorded);
    ShowInActivityButton button({{}, Category::recording, Level::warning}, &windows);
    EXPECT_EQ(button.text(), "Show in Activity");
    EXPECT_EQ(button.toolTip(), "See this in the activity log");
    button.click();
    ActivityWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(spinUntil([window] { return window->isVisible(); }));
    EXPECT_EQ(window->windowTitle(), "Activity");
    EXPECT_EQ(window->size(), QSize(780, 520));
    EXPECT_EQ(window->minimumHeight(), 360);
    EXPECT_GE(window->minimumWidth(), 640);
    ActivityLogBar& bar = *window->logView()->bar();
    EXPECT_EQ(bar.categoryMenu()->text(), "Recording");
    EXPECT_EQ(bar.levelMenu()->text(), "Warnings and Errors");
    QStringList shown;
    for (const ActivityEntry& visible : model().visibleEntries())
        shown.append(visible.message);
    EXPECT_EQ(shown, QStringList({"Microphone lost", "Recording failed"}));
    // The longest level title still fits at the smallest size.
    model().setFilter({{}, Category::transcription, Level::success});
    EXPECT_EQ(bar.levelMenu()->text(), "Successes, Warnings and Errors");
    // The minimum width follows the longer title only after the event loop has run. Resizing
    // sooner would use the old minimum and the menu could be cut off.
    ASSERT_TRUE(spinUntil([&] { return window->minimumWidth() >= bar.minimumSizeHint().width(); }));
    window->resize(window->minimumSize());
    ASSERT_TRUE(spinUntil([&] { return bar.levelMenu()->width() >= bar.levelMenu()->sizeHint().width(); }));
    test::saveScreenshot(*window, "activity-smallest");
    model().setFilter({{}, Category::recording, Level::warning});

    // Leaving the log tab first shows that a request with a filter also brings the log page back.
    window->tabButton(Tab::processes)->click();
    EXPECT_EQ(window->currentPage()->objectName(), "processes");
    windows.showActivity(ActivityFilter{"zoom", std::nullopt, Level::info});
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->currentPage(), window->logView());
    EXPECT_TRUE(window->tabButton(Tab::log)->isChecked());
    EXPECT_EQ(bar.searchField()->text(), "zoom");
    // The new filter replaces the old one whole. It names no category, so the earlier "Recording"
    // doesn't stay.
    EXPECT_EQ(bar.categoryMenu()->text(), "All Categories");
    EXPECT_EQ(bar.levelMenu()->text(), "All Entries");

    // Without a filter the tab, the search and the menus stay as the user left them.
    QTest::keyClicks(bar.searchField(), " transcribed");
    // The typed text was added to "zoom", which the field already held, and reached the model's
    // filter.
    EXPECT_EQ(model().filter().searchText, "zoom transcribed");
    window->tabButton(Tab::processes)->click();
    window->close();
    EXPECT_FALSE(window->isVisible());
    windows.showActivity(std::nullopt);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentPage()->objectName(), "processes");
    EXPECT_EQ(model().filter().searchText, "zoom transcribed");
    // Counts the activity windows among the application's top-level widgets: closing and showing
    // again must reuse the first one.
    int activityWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        activityWindows += qobject_cast<ActivityWindow*>(top) != nullptr;
    EXPECT_EQ(activityWindows, 1);
}

TEST_F(ActivityWindowTest, TheClearCommandOpensOnTheConfirmationWhereCancelKeepsEveryEntry)
{
    for (int i = 0; i < 3; ++i)
        log.record(entry(QString("Entry %1").arg(i)));
    // Starts on the other tab, so the clear command has to switch to the log before it asks.
    shownWindow().tabButton(Tab::processes)->click();
    windows.clearActivityLog();
    ActivityLogView& view = *controller.window()->logView();
    EXPECT_EQ(controller.window()->currentPage(), &view);
    // The box comes up through the event loop. The pointer is null while no question is open, so
    // both its existence and its visibility are waited for.
    ASSERT_TRUE(spinUntil([&view] { return view.confirmation() && view.confirmation()->isVisible(); }));
    QMessageBox* box = view.confirmation();
    EXPECT_EQ(box->text(), "Clear the activity log?");
    EXPECT_EQ(box->informativeText(), "All entries are deleted, including the log files. This can't be undone.");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    test::saveScreenshot(*box, "activity-clear-confirmation");
    QPushButton* cancel = buttonTitled(box, "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(box->escapeButton(), cancel);
    cancel->click();
    // The box goes away after the click, not during it. From here on the old pointer must not be
    // used, and later steps ask the view again.
    ASSERT_TRUE(spinUntil([&view] { return !view.confirmation(); }));
    EXPECT_FALSE(model().isConfirmingClear());
    EXPECT_EQ(log.entries().size(), 3);

    view.bar()->clearButton()->click();
    ASSERT_TRUE(spinUntil([&view] { return view.confirmation() && view.confirmation()->isVisible(); }));
    QTest::keyClick(view.confirmation(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&view] { return !view.confirmation(); }));
    EXPECT_EQ(log.entries().size(), 3) << "Escape is Cancel";

    view.bar()->clearButton()->click();
    ASSERT_TRUE(spinUntil([&view] { return view.confirmation() && view.confirmation()->isVisible(); }));
    buttonTitled(view.confirmation(), "Clear")->click();
    ASSERT_TRUE(spinUntil([&view] { return !view.confirmation(); }));
    EXPECT_TRUE(log.entries().isEmpty());
    // An emptied log shows the page for no activity, not the one for a filter without matches.
    EXPECT_EQ(view.content(), view.noActivity());
    EXPECT_FALSE(view.bar()->clearButton()->isEnabled());
}

TEST_F(ActivityWindowTest, ShowsEachEmptyStateAndShowAllResetsTheFilter)
{
    ActivityLogView& view = logView();
    EXPECT_EQ(view.content(), view.noActivity());
    EXPECT_TRUE(texts(view.noActivity()).contains("No Activity Yet"));
    EXPECT_TRUE(texts(view.noActivity()).contains("Calls, recordings and transcriptions will be listed here."));
    EXPECT_FALSE(view.bar()->copyButton()->isEnabled());
    EXPECT_FALSE(view.bar()->clearButton()->isEnabled());
    EXPECT_FALSE(view.bar()->showLogFileButton()->isEnabled()) << "a log without a store has no file";
    test::saveScreenshot(*controller.window(), "activity-empty-log");

    // No waiting is needed: the page has changed by the time record returns.
    log.record(entry("Recording started", Level::info, Category::recording));
    EXPECT_EQ(view.content(), view.list());
    QTest::keyClicks(view.bar()->searchField(), "nothing");
    EXPECT_EQ(view.content(), view.noMatch());
    EXPECT_TRUE(texts(view.noMatch()).contains("No Matching Activity"));
    EXPECT_TRUE(texts(view.noMatch()).contains("No entry matches the search and filters."));
    EXPECT_FALSE(view.bar()->copyButton()->isEnabled());
    EXPECT_EQ(view.bar()->copyButton()->toolTip(), "Copy the 0 entries shown as text");
    // Clearing concerns the whole log, so a search that hides everything doesn't disable it, while
    // copying has nothing to take.
    EXPECT_TRUE(view.bar()->clearButton()->isEnabled());
    test::saveScreenshot(*controller.window(), "activity-no-match");
    // Sets the text, the category and the level together, so that Show All has three parts to
    // reset.
    model().setFilter({"nothing", Category::analysis, Level::error});
    buttonTitled(view.noMatch(), "Show All")->click();
    EXPECT_EQ(model().filter(), ActivityFilter());
    EXPECT_TRUE(view.bar()->searchField()->text().isEmpty());
    EXPECT_EQ(view.content(), view.list());
}

TEST_F(ActivityWindowTest, ShowsTwoDaysAndExpandsARowByDoubleClickOrDisclosure)
{
    const QDate today = QDate::currentDate();
    // One second before midnight, with the next entry one second after it. They are two seconds
    // apart and still belong under different days.
    const ActivityEntry late = entry("Transcription failed", QDateTime(today.addDays(-1), QTime(23, 59, 59)),
                                     Level::error, Category::transcription,
                                     QString("The key was refused.\nHTTP 401 from the provider\nZoom.m4a"));
    const ActivityEntry early = entry("Zoom call started", QDateTime(today, QTime(0, 0, 1)), Level::info,
                                      Category::detection);
    // The markup in the message and its length give the row something to show literally and to
    // wrap.
    const ActivityEntry saved = entry("Recording saved as \"<b>Standup</b>\" in a folder with a long name that "
                                      "wraps over more than one line of the list at this width of the window",
                                      QDateTime(today, QTime(0, 5)), Level::success, Category::recording,
                                      QString("/home/user/Parleyminder/2026-12-17 Standup.m4a"));
    for (const ActivityEntry& recorded : {late, early, saved})
        log.record(recorded);
    ActivityList& shown = list();
    ActivityListModel& rows = shown.listModel();
    // The top rows are days and the entries are their children, so three entries make two rows
    // here.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::DisplayRole).toString(), "Yesterday");
    EXPECT_EQ(rows.data(rows.index(1, 0), Qt::DisplayRole).toString(), "Today");
    EXPECT_EQ(rows.rowCount(rows.index(1, 0)), 2);

    const QModelIndex lateRow = rows.indexOf(late.id);
    // The height before expanding is the measure for the check below. The view lays its rows out
    // again later, so the growth is waited for.
    const int collapsed = shown.visualRect(lateRow).height();
    doubleClick(shown, lateRow);
    ASSERT_TRUE(model().expandedIDs().contains(late.id));
    ASSERT_TRUE(spinUntil([&] { return shown.visualRect(lateRow).height() > collapsed; }));
    const QModelIndex earlyRow = rows.indexOf(early.id);
    const int earlyHeight = shown.visualRect(earlyRow).height();
    doubleClick(shown, earlyRow);
    // Runs any pending layout first. Without it the height could look unchanged only because the
    // view hadn't got round to it.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown.visualRect(earlyRow).height(), earlyHeight) << "a row without details changes nothing visible";
    EXPECT_TRUE(model().expandedIDs().contains(late.id));
    shown.clearSelection();
    test::saveScreenshot(*controller.window(), "activity-two-days-one-expanded");

    const QModelIndex savedRow = rows.indexOf(saved.id);
    // The delegate works out where the disclosure lies from the row's rectangle. The point is kept
    // for the second click, as expanding lets the row grow downwards.
    const QPoint disclosure = ActivityRowDelegate::disclosureRect(shown.visualRect(savedRow)).center();
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, disclosure);
    EXPECT_TRUE(model().expandedIDs().contains(saved.id));
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, disclosure);
    EXPECT_FALSE(model().expandedIDs().contains(saved.id));
}

TEST_F(ActivityWindowTest, CopiesTheSelectionInListOrderAndOffersDetailsOnlyWhereThereAreAny)
{
    const QList<ActivityEntry> entries{entry("First", Level::info, Category::app, QString("more")),
                                       entry("Second"), entry("Third")};
    for (const ActivityEntry& recorded : entries)
        log.record(recorded);
    ActivityList& shown = list();
    ActivityListModel& rows = shown.listModel();
    // The last entry is selected before the first, so copying in the order of selection would fail
    // the checks below.
    shown.selectionModel()->select(rows.indexOf(entries[2].id), QItemSelectionModel::Select);
    shown.selectionModel()->select(rows.indexOf(entries[0].id), QItemSelectionModel::Select);
    EXPECT_EQ(model().selection(), (QSet<QUuid>{entries[0].id, entries[2].id}));
    shown.setFocus();
    QTest::keyClick(&shown, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QString::fromUtf8(Pasteboard::general().data(QString(Pasteboard::kPlainText)));
    // Details follow their entry, indented by four spaces, and "Third" comes after them.
    EXPECT_TRUE(copied.contains("First\n    more\n")) << qPrintable(copied);
    EXPECT_TRUE(copied.endsWith("Third"));
    EXPECT_FALSE(copied.contains("Second"));

    // The last entry of the menu depends on the state: Show Details as long as a part of the set
    // is collapsed, Hide Details once the whole set is expanded, and no such item for rows without
    // details.
    const struct {
        const char* what;
        QSet<QUuid> ids;
        QSet<QUuid> expanded;
        QStringList items;
    } cases[] = {
        {"nothing", {}, {}, {}},
        {"a row without details", {entries[1].id}, {}, {"Copy"}},
        {"a row with details", {entries[0].id}, {}, {"Copy", "Show Details"}},
        {"a mixed set, partly expanded", {entries[0].id, entries[1].id}, {entries[0].id}, {"Copy", "Show Details"}},
        {"a mixed set, all expanded", {entries[0].id, entries[1].id}, {entries[0].id, entries[1].id},
         {"Copy", "Hide Details"}},
    };
    for (const auto& test : cases) {
        // Toggling exactly the expanded ids collapses them, and toggling the wanted set then
        // expands it from nothing. The outcome is that set, whatever the previous case left.
        if (model().expandedIDs() != test.expanded) {
            model().toggleDetails(model().expandedIDs());
            model().toggleDetails(test.expanded);
        }
        // The menu has no parent, so the test owns it. It may be null, which counts as a menu
        // without items.
        std::unique_ptr<QMenu> menu(shown.contextMenu(test.ids, nullptr));
        QStringList items;
        if (menu) {
            for (const QAction* action : menu->actions())
                items.append(action->text());
        }
        EXPECT_EQ(items, test.items) << test.what;
    }
}

TEST_F(ActivityWindowTest, ANewEntryScrollsIntoViewOnlyWhenTheBottomIsShown)
{
    for (int i = 0; i < 80; ++i)
        log.record(entry(QString("Entry %1").arg(i)));
    ActivityList& shown = list();
    const QUuid last = log.entries().last().id;
    ASSERT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(last); })) << "opens at the bottom";
    // Proves that 80 entries are more than the window can show, since otherwise the scrolling
    // below would test nothing.
    ASSERT_FALSE(model().rowsOnScreen().contains(log.entries().first().id));

    const ActivityEntry arriving = entry("Arriving at the bottom");
    log.record(arriving);
    ASSERT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(arriving.id); }));

    shown.verticalScrollBar()->setValue(0);
    // The model decides by the rows last reported to it. Recording before the report arrives would
    // still count as being at the bottom.
    ASSERT_TRUE(spinUntil([&] { return !model().rowsOnScreen().contains(arriving.id); }));
    QSignalSpy scrolls(&model(), &ActivityLogViewModel::scrollRequested);
    const ActivityEntry unseen = entry("Arriving while reading older ones");
    log.record(unseen);
    // The row exists at once, so the missing scroll request below isn't due to a missing entry.
    ASSERT_TRUE(shown.listModel().indexOf(unseen.id).isValid());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(shown.verticalScrollBar()->value(), 0);
    EXPECT_FALSE(model().rowsOnScreen().contains(unseen.id));

    controller.window()->close();
    EXPECT_TRUE(model().rowsOnScreen().isEmpty()) << "a list that goes away shows no rows";
}

TEST_F(ActivityWindowTest, RemembersItsFrameAndCentresOneThatLiesOnNoScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ActivityWindow& window = shownWindow();
    EXPECT_EQ(window.geometry(), QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(780, 520), available));
    // Larger than the minimum size of 640 by 360 that the first test checks, so the window keeps
    // these numbers as they are.
    const QRect moved(available.topLeft() + QPoint(10, 20), QSize(700, 400));
    window.setGeometry(moved);
    // The frame is stored as text some time after the move, so the test waits for it under the key
    // that the cases below fill in.
    ASSERT_TRUE(spinUntil([&] { return defaults->string("ActivityWindow") == PanelPlacement::frameText(moved); }));

    const struct {
        const char* what;
        QString stored;
        QRect expected;
    } cases[] = {
        {"on a screen", PanelPlacement::frameText(moved), moved},
        {"on no screen", "-30000 -30000 700 400",
         QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(780, 520), available)},
        {"unreadable", "a b c d", QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(780, 520), available)},
    };
    // Each case has its own settings and its own controller, as after a new launch. Only the log
    // is shared.
    for (const auto& test : cases) {
        auto stored = test::freshSuite();
        stored->setString("ActivityWindow", test.stored);
        ActivityWindowController later(log, *stored);
        later.show(std::nullopt);
        EXPECT_EQ(later.window()->geometry(), test.expected) << test.what;
    }

    // A window can be minimized and still count as visible, so both states are checked after it is
    // shown again.
    window.showMinimized();
    windows.showActivity(std::nullopt);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

// A full log drops its oldest entries as new ones arrive, each entry a partial update of its
// own and many of them in one turn, a whole day leaving on the way: the rows in view stay where
// they are on screen and the selected row stays selected. At the bottom the list follows the
// newest; a selected row that leaves takes the selection with it.
TEST_F(ActivityWindowTest, AFullLogKeepsTheRowsInViewAndTheSelectionWhileItsOldestEntriesLeave)
{
    // Noon leaves room for the 150 seconds that follow, so these entries stay on a single day.
    const QDateTime earlierDay(QDate::currentDate().addDays(-2), QTime(12, 0));
    for (int i = 0; i < 150; ++i)
        log.record(entry(QString("Earlier %1").arg(i), earlierDay.addSecs(i)));
    // 150 and 350 entries fill the log to exactly 500. From here on each arrival pushes one out.
    for (int i = 0; i < 350; ++i)
        log.record(entry(QString("Entry %1").arg(i)));
    ActivityList& shown = list();
    ActivityListModel& rows = shown.listModel();
    QScrollBar& bar = *shown.verticalScrollBar();
    ASSERT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(log.entries().last().id); }));
    // Not fixed at two: the later entries are stamped from an hour ago on and may themselves cross
    // midnight.
    const int days = rows.rowCount();
    ASSERT_GE(days, 2);
    const QUuid oldest = log.entries().first().id;
    // Index 300 is "Entry 150". The 200 arrivals below remove 200 older entries, so it ends at
    // index 100 and is never dropped.
    const QUuid chosen = log.entries()[300].id;
    shown.scrollTo(rows.indexOf(chosen), QAbstractItemView::PositionAtCenter);
    // Until the model knows that the bottom is out of view, arrivals would still be followed and
    // the row would move.
    ASSERT_TRUE(spinUntil([&] { return !model().rowsOnScreen().contains(log.entries().last().id); }))
        << "reading older entries, the list no longer follows the newest";
    shown.selectionModel()->select(rows.indexOf(chosen), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(model().selection(), QSet<QUuid>{chosen});
    // The position in the viewport, not the scroll value, is what has to stay the same: the scroll
    // value must shrink as rows above disappear.
    const int top = shown.visualRect(rows.indexOf(chosen)).top();
    ASSERT_GT(top, 0) << "a row below the top of the view";
    // Both spies start after the scrolling and selecting above, so they cover only the arrivals.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy scrolls(&model(), &ActivityLogViewModel::scrollRequested);

    // Twenty arrivals share one turn of the event loop. After eight rounds 160 entries have left,
    // which includes the whole earlier day of 150.
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 20; ++i)
            log.record(entry(QString("Later %1.%2").arg(round).arg(i)));
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(log.entries().size(), 500);
        const QModelIndex index = rows.indexOf(chosen);
        ASSERT_TRUE(index.isValid()) << round;
        EXPECT_EQ(shown.visualRect(index).top(), top) << round;
        EXPECT_EQ(model().selection(), QSet<QUuid>{chosen}) << round;
        // The view and the model keep the selection separately, so both are compared.
        EXPECT_EQ(shown.selectionModel()->selectedIndexes(), QModelIndexList{index}) << round;
    }
    EXPECT_EQ(resets.count(), 0) << "rows leave and arrive, the list is never rebuilt";
    EXPECT_EQ(scrolls.count(), 0);
    EXPECT_EQ(rows.rowCount(), days - 1) << "the earlier day left";
    EXPECT_TRUE(rows.indexOf(log.entries().first().id).isValid());
    EXPECT_FALSE(rows.indexOf(oldest).isValid()) << "the entries the log dropped have no row";
    test::saveScreenshot(*controller.window(), "activity-rows-kept-in-place");

    shown.scrollToBottom();
    ASSERT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(log.entries().last().id); }));
    for (int i = 0; i < 20; ++i)
        log.record(entry(QString("Newest %1").arg(i)));
    // Read only after the twenty arrivals, since the last of them is the one the list should end
    // on.
    const QUuid newest = log.entries().last().id;
    EXPECT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(newest); })) << "the list follows the newest";

    shown.scrollToTop();
    ASSERT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(log.entries().first().id); }));
    // Index 1 is among the three oldest entries, which the three arrivals below push out. A real
    // click selects it, so view and model agree before it leaves.
    const QUuid leaving = log.entries()[1].id;
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.visualRect(rows.indexOf(leaving)).center());
    ASSERT_EQ(model().selection(), QSet<QUuid>{leaving});
    for (int i = 0; i < 3; ++i)
        log.record(entry(QString("Last %1").arg(i)));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(rows.indexOf(leaving).isValid());
    EXPECT_TRUE(model().selection().isEmpty());
    EXPECT_TRUE(shown.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(bar.value(), 0) << "the list stays at its top";
    EXPECT_TRUE(spinUntil([&] { return model().rowsOnScreen().contains(log.entries().first().id); }));
}

// Needs no fixture or window: values() works out what the bar shows from the model alone.
TEST(ActivityLogBar, ValuesFollowTheFilterTheShownEntriesTheSelectionAndTheStore)
{
    const QList<ActivityEntry> logged = {entry("Recording started", Level::info, Category::recording),
                                         entry("Microphone lost", Level::warning, Category::recording),
                                         entry("Zoom.m4a transcribed", Level::success, Category::transcription)};
    // The two counts are prefixes: `entries` of the logged list and `selected` of what the filter
    // still shows.
    struct Case {
        const char* name;
        int entries;   // the first n of `logged`
        ActivityFilter filter;
        int selected;   // the first n shown entries
        bool stored;
        ActivityLogBar::Values expected;
    };
    // In the expected values the flag before the copy text says whether copying is possible. The
    // last two follow the store and whether the log holds entries. With recordings from warning
    // upwards, only "Microphone lost" of the three is shown, hence "1 entry".
    const QList<Case> cases = {
        {"an empty log without files", 0, {}, 0, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", false, "Copy the 0 entries shown as text",
          false, false}},
        {"an empty log with files", 0, {}, 0, true,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", false, "Copy the 0 entries shown as text",
          true, false}},
        {"one entry shown", 1, {}, 0, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", true, "Copy the 1 entry shown as text",
          false, true}},
        {"a category and a level", 3, {{}, Category::recording, Level::warning}, 0, false,
         {"", Category::recording, "Recording", Level::warning, "Warnings and Errors", true,
          "Copy the 1 entry shown as text", false, true}},
        {"a search hiding everything still clears", 3, {"nothing", std::nullopt, Level::info}, 0, false,
         {"nothing", std::nullopt, "All Categories", Level::info, "All Entries", false,
          "Copy the 0 entries shown as text", false, true}},
        {"two selected of three", 3, {}, 2, false,
         {"", std::nullopt, "All Categories", Level::info, "All Entries", true, "Copy the 2 entries selected as text",
          false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The store is made only when the case asks for it. Nothing is recorded in that case, so
        // the file button depends on having a store and not on having entries.
        ActivityLog log(c.stored ? std::make_shared<ActivityStore>(folder.path()) : nullptr, 100, 100, false);
        for (int i = 0; i < c.entries; ++i)
            log.record(logged[i]);
        ActivityLogViewModel model(log);
        // The filter comes before the selection, because the ids to select are taken from the
        // entries that are shown.
        model.setFilter(c.filter);
        QSet<QUuid> selection;
        for (int i = 0; i < c.selected; ++i)
            selection.insert(model.visibleEntries()[i].id);
        model.setSelection(selection);
        EXPECT_EQ(ActivityLogBar::values(model), c.expected);
    }
}
