#pragma once
// The sidebar column of the main window: the recorder row, the "History" header with the
// search field, the import in progress, the recordings grouped by day with their badges,
// hover trash buttons and context menus, and the notice that explains an empty or unusable
// list. Owns its list model, its delegate, its child widgets and the thread that makes its
// rows; the selection, the search text and the list live in the models it is given. Main
// thread only.

#include "Foundation/BackgroundWork.h"
#include "Foundation/Countdowns.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/Sidebar/RecordingsColumnRows.h"
#include "MainWindow/Sidebar/RecordingsListModel.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QTimer;

namespace pm {

class AnalysisStates;
class AudioImporter;
class Clock;
class DroppedAudioFiles;
class MainWindowNavigation;
class RecordingActions;
class RecordingSearch;
class RowHover;
class TranscriptionStates;

class RecordingsColumn : public QWidget {
    Q_OBJECT

public:
    // Builds the recorder row under the given parent; none gives a plain row.
    using RecorderRowFactory = std::function<QWidget*(QWidget* parent)>;

    // What the column takes from the world; the checks replace them.
    struct Services {
        AnalysisStates* analyses = nullptr;      // the window's mirror of the answer states
        Clock* clock = nullptr;                  // none: the system clock
        Countdowns::Start countdowns;            // none: timers owned by the column
        std::function<void(const QStringList& files)> showInFileManager;   // none: FileManager::showItems
        std::function<void(const QUrl& url)> openURL;                       // none: the desktop's opener
    };

    // A section of recordings made on one calendar day, in list order.
    struct Day {
        QDate start;
        QList<RecordingLibrary::Item> recordings;
        bool operator==(const Day&) const = default;
    };

    RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library, RecordingSearch& search,
                     TranscriptionStates& transcriptions, RecordingActions& actions, AudioImporter& importer,
                     DroppedAudioFiles& dropped, RecorderRowFactory recorderRow = {}, QWidget* parent = nullptr);
    RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library, RecordingSearch& search,
                     TranscriptionStates& transcriptions, RecordingActions& actions, AudioImporter& importer,
                     DroppedAudioFiles& dropped, RecorderRowFactory recorderRow, Services services,
                     QWidget* parent = nullptr);
    ~RecordingsColumn() override;

    // Consecutive recordings of one local calendar day form one section.
    static QList<Day> days(const QList<RecordingLibrary::Item>& items);
    // "Today", "Yesterday", else the weekday, month and day, with the year only for another year.
    static QString title(const QDate& day, const QDate& today, const QLocale& locale);

    QListView* list() const { return m_list; }
    // The search field, for the window to give the keyboard focus to.
    QLineEdit* searchField() const { return m_searchField; }
    RecordingsListModel& model() const { return *m_model; }
    // The context menu of a recording row, built now; the caller owns it.
    QMenu* contextMenu(const RecordingLibrary::Item& recording, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Notice { empty, noResults, accessDenied, unreadable };

    // Makes the rows anew off the main thread, from what the sources hold now.
    void rebuild();
    RecordingsColumnRows::Inputs rowInputs() const;
    // Hands the rows made against the list's rows at `revision` to the list.
    void showRows(RecordingsColumnRows made, quint64 revision);
    void durationsChanged(const QStringList& urls);
    // Gives the rows of these recordings the library's items as they stand.
    void updateRecordings(const QStringList& urls);
    std::optional<Notice> notice() const;
    RecordingsListModel::Row noticeRow(Notice notice) const;
    QWidget* makeHeader();
    QWidget* makeRecorderRow(const RecorderRowFactory& factory);
    void placeRowWidgets();
    void selectionEdited();
    void followSelection();
    void showContextMenu(const QPoint& position);
    void hoverRow(int row);
    void restartTicks();
    void tick();
    bool needsTicks() const;

    MainWindowNavigation& m_navigation;
    RecordingLibrary& m_library;
    RecordingSearch& m_search;
    TranscriptionStates& m_transcriptions;
    RecordingActions& m_actions;
    AudioImporter& m_importer;
    Services m_services;
    RecordingsListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QLabel* m_plainRecorderRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    QTimer* m_rebuild = nullptr;
    BackgroundWork m_builds;
    bool m_building = false;
    // The recordings whose durations came in while the rows were being made.
    QStringList m_durationsMeanwhile;
    // The days' titles of the last rows, for the day and the locale they were made for.
    QHash<QDate, QString> m_dayTitles;
    QDate m_dayTitlesToday;
    QLocale m_dayTitlesLocale;
    Countdowns::Cancel m_nextTick;
    // The recording row under the pointer; gone with its row.
    QPointer<RowHover> m_hovered;
    bool m_followsSelection = false;
};

} // namespace pm
