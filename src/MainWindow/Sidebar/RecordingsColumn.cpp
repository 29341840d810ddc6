/*
 * Shows the sidebar as one list, with the recorder and the header as its first two rows and the
 * notice, import or recordings below them. Changes in the library, the search and the importer
 * start a timer, whose rebuild makes new rows from a snapshot; showRows then puts them into the
 * model if it still holds the rows the snapshot was taken from. New durations skip that path and
 * update rows in place. Selection runs both ways between the navigation and the list, with
 * m_followsSelection telling the column's own changes from the user's. While a listed recording
 * counts down or is being transcribed, a chain of ticks repaints the rows.
 */
#include "MainWindow/Sidebar/RecordingsColumn.h"

#include "App/FileManager.h"
#include "Foundation/Clock.h"
#include "Library/AudioImporter.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/Recorder/DroppedFilesCard.h"
#include "MainWindow/Sidebar/HoverHighlight.h"
#include "MainWindow/Sidebar/ImportRow.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Sidebar/NoticeText.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/Sidebar/RecordingRowDelegate.h"
#include "MainWindow/Sidebar/RecordingsListView.h"
#include "MainWindow/Sidebar/RowHover.h"
#include "MainWindow/Sidebar/SidebarSearchField.h"
#include "MainWindow/Toolkit/TranscriptionBadge.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "UI/ScrollAnchor.h"
#include "Foundation/DateStyles.h"
#include "Foundation/LocalDays.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace pm {

namespace {

// Running indicators turn; countdowns only need their second.
constexpr double kRunningTick = 0.125;
// Used when no transcription is running: one repaint a second, against eight at kRunningTick (1 /
// 0.125).
constexpr double kCountdownTick = 1.0;

// Selects the recorder when its row widget is clicked: the widget covers the list's row.
class RecorderRowClicks : public QObject {
public:
    // The row is the parent, so the filter goes when the row goes; the navigation is held by
    // reference and must outlive both.
    RecorderRowClicks(MainWindowNavigation& navigation, QWidget* row) : QObject(row), m_navigation(navigation)
    {
        row->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The selection changes on the press, not the release. The event is then passed on
        // unconsumed, so the row's own handling of the press still takes place.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_navigation.setSelection(MainWindowSelection::recorder());
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindowNavigation& m_navigation;
};

} // namespace

// Hands over empty Services; the constructor below fills in the clock, the countdowns and the two
// functions that open things.
RecordingsColumn::RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library,
                                   RecordingSearch& search, TranscriptionStates& transcriptions,
                                   RecordingActions& actions, AudioImporter& importer, DroppedAudioFiles& dropped,
                                   RecorderRowFactory recorderRow, QWidget* parent)
    : RecordingsColumn(navigation, library, search, transcriptions, actions, importer, dropped,
                       std::move(recorderRow), Services{}, parent)
{
}

// The dropped files reach the recorder row through its factory.
RecordingsColumn::RecordingsColumn(MainWindowNavigation& navigation, RecordingLibrary& library,
                                   RecordingSearch& search, TranscriptionStates& transcriptions,
                                   RecordingActions& actions, AudioImporter& importer, DroppedAudioFiles&,
                                   RecorderRowFactory recorderRow, Services services, QWidget* parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_library(library)
    , m_search(search)
    , m_transcriptions(transcriptions)
    , m_actions(actions)
    , m_importer(importer)
    , m_services(std::move(services))
    , m_model(new RecordingsListModel(this))
    , m_builds(QStringLiteral("sidebar rows"))
{
    // The defaults come before everything else because the delegate takes the clock by reference
    // and the first rebuild reads the time from it.
    if (!m_services.clock)
        m_services.clock = &Clock::system();
    if (!m_services.countdowns)
        m_services.countdowns = Countdowns::timers(this);
    if (!m_services.showInFileManager)
        m_services.showInFileManager = [](const QStringList& files) { FileManager::showItems(files); };
    if (!m_services.openURL)
        m_services.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new RecordingsListView(this);
    m_list = list;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAccessibleName(tr("Recordings"));
    // Made before the list takes the model, so that it hears of a changed row first: the list's
    // repaint asks for the row's new height, which the delegate must compare with the old one.
    auto* delegate = new RecordingRowDelegate(*list, *m_model, transcriptions, actions, *m_services.clock);
    connect(list, &RecordingsListView::rowsPlaced, delegate, &RecordingRowDelegate::measureRowsInView);
    // Setting the model gives the view a new selection model, so the connection to
    // selectionChanged further down has to come after this. The index widgets need it too, since
    // the view ignores an index that isn't of its own model.
    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held, and hoverRow would miss the
    // pointer passing over the rows.
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area's mouse events go to its viewport, so a filter on the list itself wouldn't see
    // the moves that hoverRow needs.
    m_list->viewport()->installEventFilter(this);
    layout->addWidget(m_list);

    // These two widgets are made once, here; placeRowWidgets looks only at the rows below them.
    // The view owns them from now on.
    m_list->setIndexWidget(m_model->index(0), makeRecorderRow(recorderRow));
    m_list->setIndexWidget(m_model->index(1), makeHeader());

    m_rebuild = new QTimer(this);
    m_rebuild->setSingleShot(true);
    // An interval of zero gathers a burst of signals: if the items and the status change in the
    // same turn, the timer is merely started again and one rebuild follows.
    m_rebuild->setInterval(0);
    connect(m_rebuild, &QTimer::timeout, this, &RecordingsColumn::rebuild);
    const auto scheduleRebuild = [this] { m_rebuild->start(); };
    connect(&m_library, &RecordingLibrary::itemsChanged, this, scheduleRebuild);
    connect(&m_library, &RecordingLibrary::durationsChanged, this, &RecordingsColumn::durationsChanged);
    connect(&m_library, &RecordingLibrary::statusChanged, this, scheduleRebuild);
    connect(&m_library, &RecordingLibrary::isWatchingChanged, this, scheduleRebuild);
    connect(&m_library, &RecordingLibrary::folderChanged, this, scheduleRebuild);
    connect(&m_search, &RecordingSearch::matchesChanged, this, scheduleRebuild);
    connect(&m_search, &RecordingSearch::textChanged, this, scheduleRebuild);
    connect(&m_importer, &AudioImporter::currentChanged, this, scheduleRebuild);
    // A new state leaves the rows and their order as they are, so painting is enough. The ticks
    // start afresh because a state may have begun or ended, or gone from counting down to running,
    // which needs the shorter interval.
    const auto redraw = [this] {
        m_list->viewport()->update();
        restartTicks();
    };
    connect(&m_transcriptions, &TranscriptionStates::statesChanged, this, redraw);
    connect(m_services.analyses, &AnalysisStates::statesChanged, this, redraw);
    connect(&m_navigation, &MainWindowNavigation::selectionChanged, this, &RecordingsColumn::followSelection);
    connect(&m_navigation, &MainWindowNavigation::searchFieldRequestsChanged, m_list, &QListView::scrollToTop);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RecordingsColumn::selectionEdited);
    connect(m_list, &QListView::customContextMenuRequested, this, &RecordingsColumn::showContextMenu);
    connect(&m_model->recorderHover(), &RowHover::isHoveredChanged, m_list->viewport(),
            qOverload<>(&QWidget::update));
    // Called directly, so the first build is under way when the constructor returns, without
    // waiting for a signal or the timer.
    rebuild();
}

RecordingsColumn::~RecordingsColumn()
{
    // m_nextTick holds the function that calls off the pending tick; it is empty when none is
    // pending.
    if (m_nextTick)
        m_nextTick();
}

QWidget* RecordingsColumn::makeRecorderRow(const RecorderRowFactory& factory)
{
    // The factory may be empty or may return null; either way the plain label below stands in, so
    // the first row has a widget.
    QWidget* row = factory ? factory(m_list->viewport()) : nullptr;
    if (!row) {
        auto* plain = new QLabel(tr("Recorder"), m_list->viewport());
        plain->setContentsMargins(18, 8, 18, 8);
        QFont medium = plain->font();
        medium.setWeight(QFont::Medium);
        plain->setFont(medium);
        // Remembered because followSelection has to switch this label's text colour; a row from
        // the factory is left alone there.
        m_plainRecorderRow = plain;
        row = plain;
    }
    new HoverHighlight(m_model->recorderHover(), row);
    new RecorderRowClicks(m_navigation, row);
    return row;
}

QWidget* RecordingsColumn::makeHeader()
{
    auto* header = new QWidget(m_list->viewport());
    auto* column = new QVBoxLayout(header);
    // The side margins equal those of the plain recorder row, which lines up their left edges.
    column->setContentsMargins(18, 6, 18, 6);
    column->setSpacing(6);
    auto* divider = new QFrame(header);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* history = new QLabel(tr("History"), header);
    QFont headline = history->font();
    headline.setBold(true);
    history->setFont(headline);
    history->setAccessibleName(tr("History"));
    history->setAccessibleDescription(tr("Header"));
    column->addWidget(divider);
    column->addWidget(history);
    m_searchField = new SidebarSearchField(m_search, tr("Search"), header);
    column->addWidget(m_searchField);
    return header;
}

// Groups neighbouring recordings by local day, keeping their order. The items must come sorted by
// time: a day met again after another one would get a second group.
QList<RecordingsColumn::Day> RecordingsColumn::days(const QList<RecordingLibrary::Item>& items)
{
    QList<Day> days;
    const LocalDays calendar;
    std::optional<LocalDays::Day> last;
    for (const RecordingLibrary::Item& item : items) {
        const qint64 msecs = item.date.toMSecsSinceEpoch();
        // The calendar is asked only when a recording falls outside the last day found. Recordings
        // from Monday 23:30, Monday 10:00 and Sunday 22:00 need two lookups and give groups of two
        // and one.
        if (!last || !last->contains(msecs)) {
            last = calendar.containing(msecs);
            if (days.isEmpty() || days.last().start != last->date)
                days.append(Day{last->date, {}});
        }
        // There is a group to append to even for the first item: with no last day yet, the branch
        // above has just added one.
        days.last().recordings.append(item);
    }
    return days;
}

QString RecordingsColumn::title(const QDate& day, const QDate& today, const QLocale& locale)
{
    if (day == today)
        return tr("Today");
    // Tested before the year is looked at, so on 1 January the day before is "Yesterday" although
    // it lies in another year.
    if (day == today.addDays(-1))
        return tr("Yesterday");
    return DateStyles::weekdayMonthDay(day, day.year() != today.year(), locale);
}

// Picks the text shown in place of recordings, or none. The folder's status decides first; the
// search counts only once the library is ready.
std::optional<RecordingsColumn::Notice> RecordingsColumn::notice() const
{
    using Case = RecordingLibrary::Status::Case;
    switch (m_library.status().kind) {
    case Case::loading:
        // While the folder is watched, loading shows no notice, which keeps "No Recordings Yet"
        // from appearing before the recordings have been read.
        return m_library.isWatching() ? std::nullopt : std::optional(Notice::empty);
    case Case::ready:
        // Comes before the search: in an empty library it is the missing recordings that are
        // reported, not the words searched for.
        if (m_library.items().isEmpty())
            return Notice::empty;
        // Absent matches mean that no search narrows the list; present but empty ones mean that a
        // search found nothing.
        if (m_search.matches() && m_search.matches()->isEmpty())
            return Notice::noResults;
        return std::nullopt;
    case Case::missingFolder:
        return Notice::empty;
    case Case::accessDenied:
        return Notice::accessDenied;
    case Case::unreadable:
        return Notice::unreadable;
    }
    // Reached only by a value outside the cases above. With no default case, a compiler that
    // checks switches over enums can point out a case added later.
    return std::nullopt;
}

RecordingsListModel::Row RecordingsColumn::noticeRow(Notice notice) const
{
    const QString path = DroppedFilesCard::abbreviatedPath(m_library.folder(), QDir::homePath());
    RecordingsListModel::Row row{RecordingsListModel::Kind::notice, {}, {}, {}};
    switch (notice) {
    case Notice::empty:
        row.text = tr("No Recordings Yet");
        //: %1 = the recordings folder's path
        row.detail = tr("Recorded calls are saved in %1.").arg(path);
        break;
    case Notice::noResults:
        row.text = tr("No Results");
        //: %1 = the words searched for
        row.detail = tr("No recording’s title or transcript contains “%1”.").arg(m_search.text());
        break;
    case Notice::accessDenied:
        row.text = tr("Can't Open the Recordings Folder");
        //: %1 = the recordings folder's path
        row.detail = tr("Parleyminder isn't allowed to open %1. Check the folder's permissions in the file manager.")
                         .arg(path);
        break;
    case Notice::unreadable:
        row.text = tr("Can't Open the Recordings Folder");
        // The library's own message comes first, with the folder's path on a line of its own below
        // it.
        row.detail = m_library.status().message + QLatin1Char('\n') + path;
        break;
    }
    return row;
}

RecordingsColumnRows::Inputs RecordingsColumn::rowInputs() const
{
    const QDate today = m_services.clock->now().toLocalTime().date();
    const QLocale locale;
    // Kept titles hold for one date and one locale: a day called "Today" must become "Yesterday"
    // after midnight. If either has changed, an empty table is passed and the titles are made
    // anew.
    const bool titlesHold = today == m_dayTitlesToday && locale == m_dayTitlesLocale;
    const std::optional<Notice> shown = notice();
    // The model's present rows go along because the result carries a change to be applied to them;
    // showRows relies on them still being there.
    return {m_library.items(),
            m_search.matches(),
            m_importer.isImporting(),
            shown ? std::optional(noticeRow(*shown)) : std::nullopt,
            today,
            locale,
            titlesHold ? m_dayTitles : QHash<QDate, QString>(),
            m_model->rows()};
}

void RecordingsColumn::rebuild()
{
    // The rows are made from what stands now: durations coming in meanwhile are given to them
    // once they arrive. A build on its way is outdated.
    m_builds.discard();
    // The waiting durations go to the rows now in the model, and the exchange empties the list so
    // that it gathers only those arriving during the new build.
    updateRecordings(std::exchange(m_durationsMeanwhile, {}));
    m_building = true;
    // Read in the same turn as the inputs, so it stands for exactly the rows handed to the build.
    // The build works from its captured inputs and doesn't touch the column.
    const quint64 revision = m_model->revision();
    m_builds.start<RecordingsColumnRows>(
        [inputs = rowInputs()](const std::stop_token& token) { return RecordingsColumnRows::make(inputs, token); },
        [this, revision](RecordingsColumnRows made) { showRows(std::move(made), revision); });
}

void RecordingsColumn::showRows(RecordingsColumnRows made, quint64 revision)
{
    // Made against rows that have gone since.
    if (revision != m_model->revision()) {
        // The change no longer fits the model's rows, so the result is dropped and a new build
        // starts from the present ones. m_building stays true throughout.
        rebuild();
        return;
    }
    m_building = false;
    // The titles, their date and their locale are stored together; rowInputs compares the latter
    // two before it uses the titles again.
    m_dayTitles = std::move(made.dayTitles);
    m_dayTitlesToday = made.today;
    m_dayTitlesLocale = made.locale;
    // What the view selects while its rows are replaced isn't the user's choice.
    m_followsSelection = true;
    // Rows arriving or leaving above those in view don't move them; at the top the new ones
    // show, and the list lays its rows out in a turn of its own (putting rows back would lay
    // them out now).
    const ScrollAnchor place(*m_list);
    // Read before the rows change, since applying them can alter the scroll bar's range and value.
    const bool atTop = m_list->verticalScrollBar()->value() == 0;
    m_model->apply(std::move(made.rows), std::move(made.change));
    // Durations that came in during the build reached only the old rows; the new ones were made
    // without them and get them here.
    updateRecordings(std::exchange(m_durationsMeanwhile, {}));
    // Comes before the scroll position is restored, so that new import and notice rows already
    // have their widgets by then.
    placeRowWidgets();
    if (!atTop)
        place.restore();
    m_followsSelection = false;
    // Replacing rows can lose or move the selected one, so the navigation's selection is put back
    // on whichever row now holds it.
    followSelection();
    // A recording that counts down or runs may have entered or left the list, which changes
    // whether ticks are needed.
    restartTicks();
}

void RecordingsColumn::durationsChanged(const QStringList& urls)
{
    // A rebuild on its way takes the whole list anyway.
    if (m_rebuild->isActive())
        return;
    // During a build the urls are kept for the new rows and also applied at once below, so the
    // rows on screen don't wait for the build.
    if (m_building)
        m_durationsMeanwhile.append(urls);
    updateRecordings(urls);
}

void RecordingsColumn::updateRecordings(const QStringList& urls)
{
    QList<RecordingLibrary::Item> changed;
    changed.reserve(urls.size());
    for (const QString& url : urls) {
        // A recording that has left the library since the signal yields no item and is skipped.
        if (std::optional<RecordingLibrary::Item> item = m_library.item(url))
            changed.append(std::move(*item));
    }
    m_model->updateRecordings(changed);
}

void RecordingsColumn::placeRowWidgets()
{
    // The import in progress is the first row below the header, the notice the last one.
    const int count = m_model->rowCount();
    // The two can be the same row, in which case the second pass finds the widget already set.
    // With nothing below the header, the first number is past the end and the last row is a fixed
    // one, so both are skipped.
    for (const int row : {RecordingsListModel::kFixedRows, count - 1}) {
        if (row < RecordingsListModel::kFixedRows || row >= count)
            continue;
        const QModelIndex index = m_model->index(row);
        // A row that kept its widget through the rebuild isn't given another; setting one would
        // delete the widget in place.
        if (m_list->indexWidget(index))
            continue;
        const RecordingsListModel::Row& shown = m_model->row(row);
        if (shown.kind == RecordingsListModel::Kind::importing)
            m_list->setIndexWidget(index, new ImportRow(m_importer, m_list->viewport()));
        else if (shown.kind == RecordingsListModel::Kind::notice)
            m_list->setIndexWidget(index, new NoticeText(shown.text, shown.detail, m_list->viewport()));
    }
}

void RecordingsColumn::followSelection()
{
    const std::optional<int> row = m_model->rowOf(m_navigation.selection());
    // The selection model signals while it is being changed. Without the flag, selectionEdited
    // would take this for the user's choice and write it back to the navigation.
    m_followsSelection = true;
    if (row)
        m_list->selectionModel()->setCurrentIndex(m_model->index(*row), QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clearSelection();
    m_followsSelection = false;
    if (m_plainRecorderRow) {
        const bool selected = m_navigation.selection() == MainWindowSelection::recorder();
        m_plainRecorderRow->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::WindowText);
    }
}

// Passes the user's choice on to the navigation. A row that stands for no selection is treated
// like an empty one, and the shown selection returns a turn later, once the selection model is
// done with the change it is reporting.
void RecordingsColumn::selectionEdited()
{
    if (m_followsSelection)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    const std::optional<MainWindowSelection> chosen =
        selected.isEmpty() ? std::nullopt : m_model->selection(selected.first().row());
    // The list can't be left without a selection: an empty one puts the shown one back.
    if (chosen)
        m_navigation.setSelection(*chosen);
    else
        QTimer::singleShot(0, this, &RecordingsColumn::followSelection);
}

// The actions capture their own copies of the recording or its paths, so they still work if the
// rows are replaced while the menu is open.
QMenu* RecordingsColumn::contextMenu(const RecordingLibrary::Item& recording, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Show in File Manager"), this,
                    [this, files = recording.allFiles()] { m_services.showInFileManager(files); });
    if (recording.hasTranscript()) {
        menu->addAction(tr("Open Transcript"), this, [this, transcript = recording.transcriptURL()] {
            m_services.openURL(QUrl::fromLocalFile(transcript));
        });
    }
    menu->addSeparator();
    // Asked once, when the menu is made: the two entries don't follow a change that happens while
    // it is open.
    const bool canChange = m_actions.canChange(recording.url);
    QAction* rename = menu->addAction(tr("Rename…"), this, [this, recording] { m_actions.askToRename(recording); });
    QAction* trash = menu->addAction(tr("Move to Trash"), this, [this, recording] { m_actions.moveToTrash(recording); });
    rename->setEnabled(canChange);
    trash->setEnabled(canChange);
    return menu;
}

void RecordingsColumn::showContextMenu(const QPoint& position)
{
    // The position is in the viewport's coordinates, as indexAt expects and as the mapping to the
    // screen below assumes. Empty space gives an invalid index and no menu, and so do rows other
    // than recordings.
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid() || m_model->row(index.row()).kind != RecordingsListModel::Kind::recording)
        return;
    QMenu* menu = contextMenu(m_model->row(index.row()).recording, this);
    // popup returns at once, so the menu must outlive this call; closing deletes it, or each one
    // opened would stay with the column until its end.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void RecordingsColumn::hoverRow(int row)
{
    // The pointer over the list itself is off the recorder row's widget, whatever that widget
    // last heard (a window can open under the pointer without a move that leaves it).
    m_model->recorderHover().setHovered(false);
    // A row of -1 stands for no row: the filter passes it when the pointer leaves, and an invalid
    // index gives it over empty space.
    RowHover* hovered = m_model->hover(row);
    if (hovered == &m_model->recorderHover())
        hovered = nullptr;
    // Moves within one row end here, so the viewport is repainted only when the pointer goes to
    // another row or off the rows.
    if (hovered == m_hovered)
        return;
    if (m_hovered)
        m_hovered->setHovered(false);
    m_hovered = hovered;
    if (hovered)
        hovered->setHovered(true);
    m_list->viewport()->update();
}

// Watches without consuming: the list still gets the moves and the leave event for its own
// handling.
bool RecordingsColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Leave)
        hoverRow(-1);
    else if (watched == m_list->viewport() && event->type() == QEvent::MouseMove)
        hoverRow(m_list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
    return QWidget::eventFilter(watched, event);
}

// Walks the states and asks the model about each, so the cost follows the number of states and not
// the list's length. A countdown whose recording the search has hidden asks for no ticks.
bool RecordingsColumn::needsTicks() const
{
    // Few recordings have a state, thousands may be listed.
    const TranscriptionStates::States& states = m_transcriptions.states();
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if ((it->kind == AppModel::TranscriptionState::Kind::countdown ||
             it->kind == AppModel::TranscriptionState::Kind::running) &&
            m_model->lists(it.key())) {
            return true;
        }
    }
    return false;
}

void RecordingsColumn::restartTicks()
{
    if (m_nextTick) {
        // The pending tick is called off before a new one is asked for; otherwise each change of
        // state would add another chain of repaints beside the first.
        m_nextTick();
        m_nextTick = nullptr;
    }
    tick();
}

// Asks for one tick, which repaints and calls this again. The chain ends by itself once nothing
// listed needs it, and restartTicks begins a new one. No tick may be pending on entry, as its
// cancelling function would be overwritten.
void RecordingsColumn::tick()
{
    if (!needsTicks())
        return;
    bool running = false;
    for (const auto& state : m_transcriptions.states())
        running = running || state.kind == AppModel::TranscriptionState::Kind::running;
    // The callback may come after the column is gone; the guarded pointer is then null and nothing
    // is touched.
    QPointer<RecordingsColumn> self(this);
    m_nextTick = m_services.countdowns(running ? kRunningTick : kCountdownTick, [self] {
        if (!self)
            return;
        // This tick has fired and can't be called off any more, so its function is dropped before
        // tick may store the next one.
        self->m_nextTick = nullptr;
        self->m_list->viewport()->update();
        self->tick();
    });
}

} // namespace pm
