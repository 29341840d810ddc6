/*
 * Runs the activity log's checks as a list of titled sections and turns the outcome into a process
 * exit code. Each section builds a short-lived check object around this runner, which supplies
 * stores, logs, sample entries and file helpers, and takes failures back through fail(). Stores
 * are placed in subfolders of one root folder, which run() removes after the verdict. Waiting is
 * done by polling a condition up to a limit, so a check that depends on another thread ends in a
 * failure message instead of hanging.
 */
#include "SelfTests/Activity/ActivityChecks.h"

#include "Activity/ActivityLog.h"
#include "Activity/ActivityStore.h"
#include "SelfTests/Activity/ActivityStoreChecks.h"
#include "SelfTests/Activity/ActivityThreadsChecks.h"
#include "SelfTests/Activity/ActivityViewModelChecks.h"
#include "SelfTests/Activity/ActivityWindowChecks.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/Waits.h"

#include <QFile>
#include <QFileInfo>

namespace pm {

// Bundles the real system journal as two callables, so that an instance can be given substitutes
// through the constructor.
ActivityChecks::Journal ActivityChecks::Journal::standard()
{
    return {&SystemJournal::isRunning,
            [](const QString& subsystem, const QDateTime& since,
               const std::function<bool(const QList<SystemJournal::Entry>&)>& enough) {
                constexpr double kWaitSeconds = 5;
                // `enough` is handed on with a limit of 5 seconds, as entries may show up in the
                // journal only some time after they were logged.
                return SystemJournal::read(subsystem, since, kWaitSeconds, enough);
            }};
}

// Exit code 0 when all sections pass, 1 otherwise; the arguments are ignored.
int ActivityChecks::runActivityChecks(const QStringList&)
{
    ActivityChecks checks;
    return checks.run() ? 0 : 1;
}

ActivityChecks::ActivityChecks(Journal journal)
    : m_journal(std::move(journal))
    , m_root(QStringLiteral("activity"))
{
}

// The order here is the order of running. Each lambda makes its check object afresh, so sections
// share nothing but the runner they are given.
QList<ActivityChecks::Section> ActivityChecks::sections()
{
    return {
        {QStringLiteral("File dates"), [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkFileDates(); }},
        {QStringLiteral("Store round trip"), [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkRoundTrip(); }},
        {QStringLiteral("Rotation"), [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkRotation(); }},
        {QStringLiteral("Reading back the most recent entries"),
         [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkRecentEntries(); }},
        {QStringLiteral("Damaged lines"), [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkDamagedLines(); }},
        {QStringLiteral("Recording from several threads"),
         [](ActivityChecks& checks) { ActivityThreadsChecks(checks).checkConcurrentRecording(); }},
        {QStringLiteral("Capacity"), [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkCapacity(); }},
        {QStringLiteral("Clear"), [](ActivityChecks& checks) { ActivityThreadsChecks(checks).checkClear(); }},
        {QStringLiteral("History after the clock was set back"),
         [](ActivityChecks& checks) { ActivityStoreChecks(checks).checkClockSetBack(); }},
        {QStringLiteral("Unified log"), [](ActivityChecks& checks) { ActivityThreadsChecks(checks).checkUnifiedLog(); }},
        {QStringLiteral("Filter and search"), [](ActivityChecks& checks) { ActivityWindowChecks(checks).checkFilter(); }},
        {QStringLiteral("Days and copied text"),
         [](ActivityChecks& checks) { ActivityWindowChecks(checks).checkDaysAndText(); }},
        {QStringLiteral("View model"), [](ActivityChecks& checks) { ActivityViewModelChecks(checks).checkViewModel(); }},
        {QStringLiteral("Symbols"), [](ActivityChecks& checks) { ActivityWindowChecks(checks).checkSymbols(); }},
    };
}

// A failing section doesn't stop the ones after it. The root folder is removed whether or not the
// checks passed, so a failure has to be understood from the printed messages.
bool ActivityChecks::run(const QList<Section>& sections)
{
    SelfTest::print(QStringLiteral("Activity log checks in ") + m_root.path());
    for (const Section& each : sections)
        suiteRun().sectionWithVerdict(each.title, [&] { each.check(*this); });
    const int status = suiteRun().finish({QStringLiteral("Activity log checks: all passed"),
                                     QStringLiteral("Activity log checks: {failed} failure(s)")});
    m_root.remove();
    return status == 0;
}

// Records the failure and returns: the calling check goes on unless it returns by itself.
void ActivityChecks::fail(const QString& message)
{
    // Only failures are counted: a section's passing expectations print nothing.
    suiteRun().count(false);
    SelfTest::print(QStringLiteral("  FAIL ") + message);
}

void ActivityChecks::note(const QString& text)
{
    SelfTest::print(QStringLiteral("  ") + text);
}

// Sections that must not see each other's files need different subfolder names, since the same
// name gives the same folder.
std::shared_ptr<ActivityStore> ActivityChecks::store(const QString& subfolder, qint64 maxFileSize) const
{
    return std::make_shared<ActivityStore>(m_root.pathTo(subfolder), maxFileSize);
}

std::unique_ptr<ActivityLog> ActivityChecks::quietLog(std::shared_ptr<ActivityStore> store, int capacity,
                                                      int historyLimit)
{
    return std::make_unique<ActivityLog>(std::move(store), capacity, historyLimit, false);
}

std::unique_ptr<ActivityLog> ActivityChecks::loadedLog(std::shared_ptr<ActivityStore> store, int capacity,
                                                       int historyLimit)
{
    // Taken before the store is moved into the log: afterwards `store` is null and couldn't be
    // asked for its directory.
    const QString name = QFileInfo(store->directory()).fileName();
    std::unique_ptr<ActivityLog> log = quietLog(std::move(store), capacity, historyLimit);
    // After a timeout the log is still returned, never null, so the caller can go on, though its
    // history may be incomplete.
    if (!waitFor([&log] { return log->hasLoadedHistory(); }))
        fail(QStringLiteral("the history in %1 wasn't read within 5 s").arg(name));
    return log;
}

bool ActivityChecks::waitFor(const std::function<bool()>& condition)
{
    // Divided by 1000.0 to keep fractions: 1500 ms gives 1.5 s, where whole-number division could
    // give 1.
    return SelfTest::Waits::until(kWaitMilliseconds / 1000.0, condition);
}

// Blank lines are skipped, so "a\n\nb\n" gives two lines and a final newline adds none. A file
// that can't be opened gives an empty list, just as an empty file does.
QStringList ActivityChecks::lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A missing file counts as 0 bytes, so callers can't tell it from an empty one.
qint64 ActivityChecks::size(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

// Entries with equal dates pass in either order, and so do lists with no entry or one; only a
// later entry with an earlier date fails.
bool ActivityChecks::isChronological(const QList<ActivityEntry>& entries)
{
    return std::is_sorted(entries.begin(), entries.end(),
                          [](const ActivityEntry& first, const ActivityEntry& second) { return first.date < second.date; });
}

// Keeps order and duplicates, so comparing two results also compares the sequence of entries.
QList<QUuid> ActivityChecks::ids(const QList<ActivityEntry>& entries)
{
    QList<QUuid> result;
    result.reserve(entries.size());
    for (const ActivityEntry& entry : entries)
        result.append(entry.id);
    return result;
}

// Varies level, category and details with `i`, which must not be negative as it picks array
// elements. Entry 5 is a success with details, entry 6 a warning without. The text holds what
// storage most easily spoils: quotes, an accent, a character that takes two UTF-16 units, and in
// the details a line break, a tab and a backslash.
ActivityEntry ActivityChecks::sample(int i)
{
    using Level = ActivityEntry::Level;
    const QList<ActivityEntry::Category> categories = allCategories();
    const Level levels[] = {Level::info, Level::success, Level::warning, Level::error};
    const QString message = QStringLiteral("Entry %1: \"2026-09-26 14.03 Google Meet\" saved, café ").arg(i)
                            + QString::fromUcs4(U"\U0001F399");
    std::optional<QString> details;
    if (i % 3 != 0)
        details = QStringLiteral("/home/me/Documents/Parleyminder/meet %1.m4a\n\tline 2 \\ end").arg(i);
    return ActivityEntry::make(levels[i % 4], categories.at(i % categories.size()), message, details);
}

// Both ends are included: 1 through 3 gives three entries. A `from` above `through` gives none.
QList<ActivityEntry> ActivityChecks::samples(int from, int through)
{
    QList<ActivityEntry> entries;
    for (int i = from; i <= through; ++i)
        entries.append(sample(i));
    return entries;
}

const QList<ActivityEntry>& ActivityChecks::viewEntries()
{
    using Level = ActivityEntry::Level;
    using Category = ActivityEntry::Category;
    // Built on the first call and shared afterwards, so repeated calls return the very same
    // entries. They cover four levels, a repeated category, and entries with and without details,
    // one of them with two lines and accents.
    static const QList<ActivityEntry> entries = {
        ActivityEntry::make(Level::info, Category::detection, QStringLiteral("Zoom call started")),
        ActivityEntry::make(Level::success, Category::recording, QStringLiteral("Recording saved"),
                            QStringLiteral("/home/me/Documents/Parleyminder/2026-09-26 14.03 Zoom.m4a")),
        ActivityEntry::make(Level::warning, Category::recording, QStringLiteral("The microphone track is silent")),
        ActivityEntry::make(Level::error, Category::transcription, QStringLiteral("Transcription failed"),
                            QStringLiteral("Gemini returned an error (503)\nRésumé: try again later")),
        ActivityEntry::make(Level::info, Category::speakers, QStringLiteral("Speakers renamed: Anna, Ben")),
    };
    return entries;
}

} // namespace pm
