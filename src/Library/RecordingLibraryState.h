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
#include <atomic>
#include <memory>

namespace pm {

struct RecordingLibrary::State {
    using CachedDuration = DurationCache::Entry;

    // What a pass's background step hands to the main thread as soon as the folder is listed,
    // before it looks for files to adopt.
    struct PassResult {
        QList<RecordingFiles::Move> moves;
        Listing listing;
        // The durations file, the first time a pass reads it.
        std::optional<DurationCache::Entries> keptDurations;
    };

    // One request of a tagging run as it ended: no reason means tagged. A recording whose
    // audio was rewritten comes back with its new stamp and its duration read from the new file.
    struct TagOutcome {
        QString url;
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
    // Two items share a URL (one added while listed): lookups can't stop at the first.
    bool sharedURLs = false;
    bool refreshTask = false;
    bool refreshAgain = false;
    // Set by the running pass before it reads the folder: a request made before then is
    // answered by that pass.
    std::shared_ptr<std::atomic<bool>> passReading;
    std::unique_ptr<FolderWatcher> watcher;
    std::optional<int> notificationObserver;
    std::optional<QString> reportedProblem;
    bool taggingTask = false;
    QSet<QString> tagAttempts;
    QList<TagOutcome> tagOutcomes;   // of the running tagging, batch after batch
    bool reportedNoAttributes = false;   // for the current folder
    // Last, so that it goes first: the listing, the durations and the tagging are stopped
    // and joined before anything else of the library goes.
    BackgroundWork work{QStringLiteral("RecordingLibrary")};

    void requestPass();
    void runPass(std::function<void()> done);
    void applyPass(const QString& passFolder, PassResult result);
    void applyAdoption(const QString& passFolder, const RecordingLinks::Adoption& adoption, std::function<void()> done);
    void passEnded();

    // The size and modification date of the file; empty when it can't be read. Any thread.
    static FileStamp stampOf(const QString& path);
    QList<Item> withCachedDurations(QList<Item> list) const;
    void assignItems(QList<Item> list);
    // Whether the first listed item of the file has the stamp.
    bool isListedWith(const QString& url, const FileStamp& stamp) const;
    // Calls `change` with each listed item of the file (several while two share its URL).
    void forEachItemOf(const QString& url, const std::function<void(Item& item)>& change);
    // Files with the stamps they were listed with.
    using StampedFiles = QList<std::pair<QString, FileStamp>>;
    // Fills in the durations just read, in place: only the items of those files change.
    void fillDurations(const StampedFiles& read);
    void saveDurations();
    void assignStatus(const Status& newStatus);
    void reportStatus();
    void watchFolder();

    void tag(const QList<RecordingLinks::Tagging>& requests);
    // Tags the batch of `requests` that starts at `from`, then the next, until the list ends.
    void tagBatches(std::shared_ptr<const QList<RecordingLinks::Tagging>> requests, qsizetype from);
    // Gives the listed recordings rewritten by a batch their new stamps and durations, in place.
    void applyRereads(const QList<TagOutcome>& batch);
    void taggingEnded();
    // Gives one file its identity tags and attributes; throws when they can't be written.
    // True when the file's audio was rewritten.
    static bool tag(const RecordingLinks::Tagging& request, const Seams& seams);
    // Tags one file and, when its audio was rewritten as a recording, reads it again.
    static TagOutcome tagged(const RecordingLinks::Tagging& request, const Seams& seams);

    void readMissingDurations(const QString& passFolder, std::function<void()> done);
    // Reads the batch of `missing` that starts at `from`, then the next, until the list ends.
    void readBatches(const QString& passFolder, std::shared_ptr<const StampedFiles> missing, qsizetype from,
                     std::function<void()> done);
};

} // namespace pm
