#include "MainWindow/Sidebar/SidebarRig.h"
#include "Support/HeldStep.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <gtest/gtest.h>
#include <mutex>

namespace pm::recordings_column_rows_test {

namespace {

using test::SidebarRig;
using test::spinUntil;

// Notes the days titled "Today" or "Yesterday" on the main thread, and holds the next title
// asked for elsewhere while told to: the rows being made wait there. Leaves every text as it is.
class DayTitles : public QTranslator {
public:
    DayTitles() { QCoreApplication::installTranslator(this); }
    ~DayTitles() override
    {
        step.letGo();
        QCoreApplication::removeTranslator(this);
    }

    QString translate(const char*, const char* source, const char*, int) const override
    {
        const QString text = QString::fromUtf8(source);
        if (text != QLatin1String("Today") && text != QLatin1String("Yesterday"))
            return {};
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            std::lock_guard lock(m_mutex);
            m_onMainThread.append(text);
        } else if (holds.exchange(false)) {
            step.hold();
        }
        return {};
    }

    QStringList onMainThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_onMainThread;
    }

    mutable std::atomic<bool> holds{false};
    mutable test::HeldStep step;

private:
    mutable std::mutex m_mutex;
    mutable QStringList m_onMainThread;
};

} // namespace

// The rows are made off the main thread: while they are, the list shows the rows it had and the
// durations read meanwhile reach them, and the rows made then show with those durations, the
// selection kept.
TEST(RecordingsColumnRows, AreMadeOffTheMainThreadAndTakeTheDurationsReadMeanwhile)
{
    DayTitles titles;
    SidebarRig rig;
    rig.durationReads->holds = true;
    rig.durationReads->read = [](const QString&) { return std::optional<double>(42); };
    rig.folder.make("2026-09-26 14.03 Budget.m4a");
    rig.folder.make("2026-09-25 10.00 Standup.m4a");
    rig.start();
    const QStringList listed = {"day: Today", "recording: Budget", "day: Yesterday", "recording: Standup"};
    ASSERT_TRUE(rig.waitForRows(listed)) << rig.rows().join('\n').toStdString();
    EXPECT_EQ(titles.onMainThread(), QStringList()) << "the days were titled on the main thread";
    const RecordingLibrary::Item standup = rig.shownItem("Standup");
    rig.navigation.setSelection(MainWindowSelection::recording(standup.url));

    // A new day and an import make the rows anew; they wait for their first day's title.
    titles.holds = true;
    rig.clock.setNow(QDateTime(QDate(2026, 9, 27), QTime(9, 0)).toUTC());
    // From outside the folder, which the library watches.
    QTemporaryDir outside;
    QFile(outside.filePath("call.wav")).open(QIODevice::WriteOnly);
    rig.importer.importFiles({outside.filePath("call.wav")});
    ASSERT_TRUE(spinUntil([&] { return titles.step.started(); })) << "the rows weren't made off the main thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.rows(), listed) << "the list keeps its rows while new ones are made";

    rig.durationReads->step.letGo();
    EXPECT_TRUE(spinUntil([&] {
        return rig.shownItem("Budget").duration == 42.0 && rig.shownItem("Standup").duration == 42.0;
    }, 60000)) << "the durations reach the rows shown";
    titles.step.letGo();
    EXPECT_TRUE(rig.waitForRows({"importing", "day: Yesterday", "recording: Budget", "day: Friday, September 25",
                                 "recording: Standup"}))
        << rig.rows().join('\n').toStdString();
    EXPECT_EQ(rig.shownItem("Budget").duration, 42.0) << "the rows made take the durations read meanwhile";
    EXPECT_EQ(rig.shownItem("Standup").duration, 42.0) << "the rows made take the durations read meanwhile";
    EXPECT_EQ(rig.column->list()->currentIndex().row(), rig.rowOf("Standup").value_or(-1));
    EXPECT_EQ(rig.navigation.selection(), MainWindowSelection::recording(standup.url));
    rig.imports.finish(0, test::ScriptedImport::End::succeed);
}

} // namespace pm::recordings_column_rows_test
