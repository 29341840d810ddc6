#pragma once
// The recordings sidebar over real files: the recording actions' rig with a search over its
// library, an importer whose imports the check finishes, dropped files, a clock standing at 15:00 on 26 September 2026 (local
// time), hand-moved redraw ticks, and the file-manager and opener calls noted instead of made.
// Owns all of them and the column; main thread.

#include "Library/AudioImporter.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingSearch.h"
#include "Library/ScriptedImport.h"
#include "MainWindow/State/RecordingActionsRig.h"
#include "MainWindow/Sidebar/RecordingRow.h"
#include "MainWindow/Sidebar/RecordingRowDelegate.h"
#include "MainWindow/Sidebar/RecordingsColumn.h"
#include "MainWindow/Sidebar/SidebarRows.h"
#include "MainWindow/Toolkit/TranscriptionBadge.h"
#include "Support/SpinUntil.h"

#include <QListView>
#include <memory>

namespace pm::test {

class SidebarRig : public RecordingActionsRig {
public:
    SidebarRig() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~SidebarRig() { QLocale::setDefault(QLocale::c()); }

    void build()
    {
        RecordingsColumn::Services services;
        services.analyses = &analyses;
        services.clock = &clock;
        services.countdowns = ticks.start();
        services.showInFileManager = [this](const QStringList& files) { shownInFileManager.append(files); };
        services.openURL = [this](const QUrl& url) { opened.append(url); };
        column = std::make_unique<RecordingsColumn>(navigation, library, search, transcriptions, actions, importer,
                                                    dropped, RecordingsColumn::RecorderRowFactory{}, services);
        column->resize(300, 640);
        column->show();
    }

    // Builds the column over the library, which starts watching its folder.
    void start()
    {
        build();
        library.startWatching();
    }

    // Every row below the header as "kind: text", recordings by title.
    QStringList rows() const { return sidebarRows(column->model()); }

    bool waitForRows(const QStringList& expected) const
    {
        return spinUntil([&] { return rows() == expected; }, 30000);
    }

    std::optional<int> rowOf(const QString& title) const
    {
        const RecordingsListModel& model = column->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.row(row).kind == RecordingsListModel::Kind::recording && model.row(row).recording.title == title)
                return row;
        }
        return std::nullopt;
    }

    RecordingLibrary::Item shownItem(const QString& title) const
    {
        const std::optional<int> row = rowOf(title);
        EXPECT_TRUE(row) << title.toStdString() << " isn't shown";
        return row ? column->model().row(*row).recording : RecordingLibrary::Item{};
    }

    RecordingRowDelegate& delegate() const
    {
        return *static_cast<RecordingRowDelegate*>(column->list()->itemDelegate());
    }

    QString details(const QString& title) const { return RecordingRow::details(shownItem(title), QLocale()); }

    ManualClock clock{QDateTime(QDate(2026, 9, 26), QTime(15, 0)).toUTC()};
    ManualCountdowns ticks;
    RecordingSearch search{library, 0};
    ScriptedImport imports;
    AudioImporter importer{[this] { return folder.path(); }, imports.function()};
    DroppedAudioFiles dropped{[] { return 60.0; }};
    QList<QStringList> shownInFileManager;
    QList<QUrl> opened;
    std::unique_ptr<RecordingsColumn> column;
};

} // namespace pm::test
