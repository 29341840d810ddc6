#pragma once
// The state of a live library and the steps that change it: listing passes, the duration
// cache and its batches, the watcher, the report of listing problems and the tagging.
// Owned by its RecordingLibrary; owns the background work of the listing, the durations and
// the tagging. Main thread only (background work gets copies).

#include "Foundation/BackgroundWork.h"
#include "Library/DurationCache.h"
#include "Library/FolderWatcher.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLibraryLinksChange.h"
#include "Library/RecordingLibrarySeams.h"

#include <QPointer>
#include <QSet>
#include <atomic>
#include <memory>

namespace pm {

struct RecordingLibrary::State {
    using CachedDuration = DurationCache::Entry;

    // What a pass's background step hands to the main thread as soon as the folder is listed,
    // before it looks for files to adopt: the items with the durations known when the pass
    // started, indexed, and where they differ from the items listed then.
    struct PassResult {
        QList<RecordingFiles::Move> moves;
        Listing listing;
        // The durations file, the first time a pass reads it.
        std::optional<DurationCache::Entries> keptDurations;
        QHash<QString, qsizetype> indexByURL;
        // The places whose items differ; none when the lists differ in length.
        std::optional<QList<qsizetype>> differing;
    };

    // What the main thread changed after a pass took its copies of the items and durations:
    // the pass's result is brought up to date with these alone.
    struct ChangesSincePass {
        QStringList durations;   // files whose duration entry was set
        bool itemsReplaced = false;
    };

    // Copies of the items and durations for a step off the main thread (they share their data
    // until the main thread changes its own).
    struct Snapshot {
        QList<Item> items;
        DurationCache::Entries durations;
    };

    // One request of a tagging run as it ended: no reason means tagged. A recording whose
    // audio was rewritten comes back with its new stamp and its duration read from the new file.
    struct TagOutcome {
        QString url;
        QString name;   // the file's, for the report
        std::optional<QString> reason;
        bool attributesUnsupported = false;
        std::optional<CachedDuration> reread;
    };

    State(RecordingLibrary& owner, QString folder, double watchDelay, Seams seams);
    ~State();

    RecordingLibrary& owner;
    Seams seams;
    QString folder;
    QList<Item> items;
    Status status = Status::loading();
    bool isWatching = false;
    int listingCount = 0;
    int durationReadCount = 0;
    ProblemReporter reportProblem;
    bool linksRecordings = false;
    LinksHandler onLinksChanged;
    double watchDelay = 0;
    QHash<QString, qsizetype> indexByURL;
    QHash<QString, CachedDuration> durations;
    // Where the durations are kept across launches; none keeps them in memory only.
    QString durationsFile;
    bool durationsFileRead = false;
    bool durationsUnsaved = false;
    // Engaged while a pass works on its copies.
    std::optional<ChangesSincePass> sincePass;
    bool refreshTask = false;
    bool refreshAgain = false;
    // Set by the running pass before it reads the folder: a request made before then is
    // answered by that pass.
    std::shared_ptr<std::atomic<bool>> passReading;
    std::unique_ptr<FolderWatcher> watcher;
    // What the watcher saw renamed, for the next pass to take the companions along.
    QList<FolderWatcher::Rename> seenRenames;
    std::optional<int> notificationObserver;
    std::optional<QString> reportedProblem;
    bool taggingTask = false;
    // Only the tagging's background steps read and add to it, one at a time.
    std::shared_ptr<QSet<QString>> tagAttempts = std::make_shared<QSet<QString>>();
    // Those of the running tagging, and what it has found so far, batch after batch.
    std::shared_ptr<const QList<RecordingLinks::Tagging>> tagRequests;
    QStringList taggedFiles;
    // The report's names, added to as the batches come in: a folder copied in names every file.
    QString taggedNames;
    QList<LinksChange::Failure> tagFailures;
    bool tagUnsupported = false;
    bool reportedNoAttributes = false;   // for the current folder
    // The sets of names found to share one file that were reported, for the current folder.
    QSet<QStringList> reportedShared;
    // Last, so that it goes first: the listing, the durations and the tagging are stopped
    // and joined before anything else of the library goes.
    BackgroundWork work{QStringLiteral("RecordingLibrary")};

    void requestPass();
    void runPass(std::function<void()> done);
    void applyPass(const QString& passFolder, PassResult result);
    // Adds the durations kept by an earlier launch to those read by this one.
    void takeKeptDurations(DurationCache::Entries& kept);
    // Gives the pass's items the durations that came in since it took its copies; true when
    // they are the items listed now.
    bool bringUpToDate(PassResult& result, const std::optional<ChangesSincePass>& since);
    void applyAdoption(const QString& passFolder, RecordingLinks::Adoption adoption, std::function<void()> done);
    // Tells the owner of the names that share a file not told of before.
    void reportShared(const QList<QStringList>& shared);
    void passEnded();

    // The size and modification date of the file; empty when it can't be read. Any thread.
    static FileStamp stampOf(const QString& path);
    // Gives the listed items their durations from `durations`, else from the kept ones, indexes
    // them and notes where they differ from `current`. Any thread.
    static void prepare(PassResult& result, const QList<Item>& current, const DurationCache::Entries& durations);
    Snapshot snapshot() const;
    // Tells the checks how many items, files or requests a step of the main thread went through.
    void mainThreadStep(qsizetype count) const;
    // The place of each file's first item in the list. Any thread.
    static QHash<QString, qsizetype> indexOf(const QList<Item>& list);
    // Compares and indexes the list here: for a list a caller replaces whole, not for listings.
    void assignItems(QList<Item> list);
    // The same for a list that holds the old one's items, in their places but for those from
    // `from` to before `to`, and none of the file `removed`: only those are indexed again.
    void assignChangedItems(QList<Item> list, qsizetype from, qsizetype to, const std::optional<QString>& removed);
    void swapInItems(QList<Item> list, QHash<QString, qsizetype> index);
    // Sets the file's duration entry, noting it for a pass that works on copies.
    void keepDuration(const QString& url, const CachedDuration& entry);
    // Notes a change of the file's items for a pass that works on copies.
    void noteDurationChange(const QString& url);
    // Whether the first listed item of the file has the stamp.
    bool isListedWith(const QString& url, const FileStamp& stamp) const;
    // Calls `change` with each item of the file in `list` (several while two share its URL).
    static void forEachItemIn(QList<Item>& list, const QHash<QString, qsizetype>& index, const QString& url,
                              const std::function<void(Item& item, qsizetype place)>& change);
    // Calls `change` with each listed item of the file.
    void forEachItemOf(const QString& url, const std::function<void(Item& item)>& change);
    // Files with the stamps they were listed with.
    using StampedFiles = QList<std::pair<QString, FileStamp>>;
    // Fills in the durations just read, in place: only the items of those files change.
    void fillDurations(const StampedFiles& read);
    void saveDurations();
    void assignStatus(const Status& newStatus);
    void reportStatus();
    void watchFolder();

    // Starts a tagging of the requests not attempted before, unless one runs.
    void tag(QList<RecordingLinks::Tagging> requests);
    // Tags the batch of the requests that starts at `from`, then the next, until the list ends.
    void tagBatches(qsizetype from);
    // Gives the listed recordings rewritten by a batch their new stamps and durations, in place.
    void applyRereads(const QList<TagOutcome>& batch);
    void taggingEnded();
    // Gives one file its identity tags and attributes; throws when they can't be written.
    // True when the file's audio was rewritten.
    static bool tag(const RecordingLinks::Tagging& request, const Seams& seams);
    // Tags one file and, when its audio was rewritten as a recording, reads it again.
    static TagOutcome tagged(const RecordingLinks::Tagging& request, const Seams& seams);

    // The listed files whose durations aren't known for their stamps. Any thread.
    static StampedFiles missingDurations(const Snapshot& snapshot);
    // The durations of the listed files, as the durations file keeps them. Any thread.
    static DurationCache::Entries listedDurations(const Snapshot& snapshot);
    void readMissingDurations(const QString& passFolder, std::function<void()> done);
    // Reads the batch of `missing` that starts at `from`, then the next, until the list ends.
    void readBatches(const QString& passFolder, std::shared_ptr<const StampedFiles> missing, qsizetype from,
                     std::function<void()> done);
};

} // namespace pm
