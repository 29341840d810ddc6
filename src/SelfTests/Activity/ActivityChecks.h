#pragma once
// The "--activity" self-check suite: fourteen sections that drive the activity log, its store
// and files, its mirror into the system journal and the Activity window's logic on logs and
// stores of their own in a throw-away folder, printing a line per failure and per section.
// Owns its folder (removed at the end of a run) and its run of checks. Main thread.

#include "Core/ActivityEntry.h"
#include "Platform/SystemJournal.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class ActivityLog;
class ActivityStore;

class ActivityChecks : public SelfTest::Checks {
public:
    struct Section {
        QString title;
        std::function<void(ActivityChecks&)> check;
    };

    // The system journal as section "Unified log" sees it; the real one by default.
    struct Journal {
        std::function<bool()> isRunning;
        // Entries of the subsystem since the moment, waiting until `enough` holds; throws AppError.
        using Enough = std::function<bool(const QList<SystemJournal::Entry>&)>;
        std::function<QList<SystemJournal::Entry>(const QString& subsystem, const QDateTime& since, const Enough& enough)>
            read;
        static Journal standard();
    };

    // The limits most sections give their stores and logs.
    static constexpr qint64 kLargeFile = 5 * 1024 * 1024;
    static constexpr int kCapacity = 5000;
    static constexpr int kHistoryLimit = 1000;
    static constexpr int kWaitMilliseconds = 5000;
    static constexpr int kTurnMilliseconds = 10;

    // The suite's entry: 0 when every check passed, else 1. The arguments aren't read.
    static int runActivityChecks(const QStringList& arguments);

    // Nothing is made on disk until a section's store first writes.
    explicit ActivityChecks(Journal journal = Journal::standard());
    ActivityChecks& operator=(const ActivityChecks&) = delete;

    // The fourteen sections in their fixed order: some read what an earlier one left.
    static QList<Section> sections();
    // Prints the header, runs the sections, prints the summary and removes the folder; whether
    // nothing failed.
    bool run(const QList<Section>& sections = ActivityChecks::sections());

    const QString& folder() const { return m_root.path(); }
    qint64 failures() const { return suiteRun().failed(); }

    // A failed expectation: counted and printed as "  FAIL <message>".
    void fail(const QString& message);
    // A line of information, indented; never a failure.
    void note(const QString& text);

    // Fixtures shared by the sections.
    std::shared_ptr<ActivityStore> store(const QString& subfolder, qint64 maxFileSize = kLargeFile) const;
    // A log that doesn't mirror into the journal; with a store it starts reading its history.
    static std::unique_ptr<ActivityLog> quietLog(std::shared_ptr<ActivityStore> store, int capacity, int historyLimit);
    // A quiet log whose history has been read, waiting at most 5 s (a failure after that).
    std::unique_ptr<ActivityLog> loadedLog(std::shared_ptr<ActivityStore> store, int capacity, int historyLimit);
    // Turns the main loop in 10 ms steps until the condition holds or 5 s have passed.
    static bool waitFor(const std::function<bool()>& condition);
    // The file's lines as UTF-8, empty ones dropped; none for a missing file.
    static QStringList lines(const QString& path);
    // The file's size in bytes; 0 when it is missing.
    static qint64 size(const QString& path);
    static bool isChronological(const QList<ActivityEntry>& entries);
    static QList<QUuid> ids(const QList<ActivityEntry>& entries);
    // Sample entry i: quotes, an accented letter, an emoji and, unless i is a multiple of 3,
    // two lines of details with a slash, a tab and a backslash.
    static ActivityEntry sample(int i);
    static QList<ActivityEntry> samples(int from, int through);
    // The five entries e0 to e4 of the window's sections, made once per process.
    static const QList<ActivityEntry>& viewEntries();

protected:
    // A section's checks share the suite's run, folder and journal.
    ActivityChecks(const ActivityChecks& suite) = default;

    const Journal& journal() const { return m_journal; }

private:
    Journal m_journal;
    SelfTest::TemporaryRoot m_root;
};

} // namespace pm
