// The live library's listing passes: one background listing at a time with requests
// coalesced into one more pass, the durations read in batches of 12 in the background,
// and listing problems reported once; each pass also sweeps what writes cut short left and
// finishes renames cut short. Every result is applied on the main thread.

#include "Library/RecordingLibraryState.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Foundation/MainQueue.h"
#include "Library/TitleLineNotes.h"
#include "Platform/TextFiles.h"

namespace pm {

namespace {

constexpr qsizetype kDurationBatch = 12;
constexpr qint64 kTemporaryAge = 60;   // seconds

RecordingLibrary::ProblemReporter defaultReporter()
{
    return [](const QString& title, const QString& message) {
        ActivityLog::function(ActivityEntry::Category::recording)(ActivityEntry::Level::warning, title, message);
    };
}

} // namespace

RecordingLibrary::State::State(RecordingLibrary& owner, QString folder, double watchDelay, Seams seams)
    : owner(owner), seams(std::move(seams)), folder(std::move(folder)), reportProblem(defaultReporter()),
      watchDelay(watchDelay)
{
}

RecordingLibrary::State::~State()
{
    if (notificationObserver)
        seams.notifications->removeObserver(*notificationObserver);
}

void RecordingLibrary::State::requestPass()
{
    if (refreshTask) {
        // A pass that hasn't read the folder yet sees what this request is about (the window
        // asks as it shows, while its first pass is on its way).
        if (!passReading || *passReading)
            refreshAgain = true;
        return;
    }
    refreshTask = true;
    const QPointer<RecordingLibrary> library(&owner);
    MainQueue::post([library] {
        if (!library)
            return;
        State& state = *library->m_state;
        state.refreshAgain = false;
        state.runPass([&state] { state.passEnded(); });
    });
}

void RecordingLibrary::State::passEnded()
{
    if (refreshAgain) {
        refreshAgain = false;
        runPass([this] { passEnded(); });
        return;
    }
    refreshTask = false;
}

void RecordingLibrary::State::runPass(std::function<void()> done)
{
    const QString passFolder = folder;
    const bool links = linksRecordings;
    auto list = seams.list;
    auto relink = seams.relink;
    auto adopt = seams.adopt;
    auto now = seams.now;
    const QString keptFile = durationsFileRead ? QString() : durationsFile;
    auto reading = std::make_shared<std::atomic<bool>>(false);
    passReading = reading;
    // The list shows while the files to adopt are looked for, which reads every file's
    // attributes: that takes as long again as the listing.
    const std::function<void(PassResult)> listed = work.guarded<PassResult>(
        std::function<void(PassResult)>([this, passFolder](PassResult result) { applyPass(passFolder, std::move(result)); }));
    work.start<RecordingLinks::Adoption>(
        [passFolder, links, list, relink, adopt, now, keptFile, reading, listed](const std::stop_token&) {
            // What a write cut short left: a write that ran for a minute has long ended.
            TextFiles::removeLeftTemporaries(passFolder, now().addSecs(-kTemporaryAge));
            PassResult result;
            if (!keptFile.isEmpty())
                result.keptDurations = DurationCache::read(keptFile);
            *reading = true;
            RecordingLinks::Reads reads;
            if (links)
                result.moves = relink(passFolder, reads);
            result.listing = list(passFolder);
            const bool adopts = links && result.listing.status == Status::ready();
            // A rename cut short between its moves and its title lines is finished; the
            // rewritten files are listed again with their new dates, and read again.
            if (adopts) {
                const QList<FileRevision> settled = TitleLineNotes::settle(result.listing.items);
                for (const FileRevision& revision : settled)
                    reads.remove(revision.url);
                if (!settled.isEmpty())
                    result.listing = list(passFolder);
            }
            const QList<Item> items = adopts ? result.listing.items : QList<Item>();
            listed(std::move(result));
            return adopts ? adopt(items, reads) : RecordingLinks::Adoption{};
        },
        [this, passFolder, done](const RecordingLinks::Adoption& adoption) { applyAdoption(passFolder, adoption, done); });
}

void RecordingLibrary::State::applyPass(const QString& passFolder, PassResult result)
{
    // Moves already made on disk are reported even when the folder changed meanwhile.
    if (!result.moves.isEmpty() && onLinksChanged)
        onLinksChanged(LinksChange::relinked(result.moves));
    if (result.keptDurations) {
        durationsFileRead = true;
        // What this launch read already is newer than what was kept; usually it read nothing yet.
        if (durations.isEmpty()) {
            durations = std::move(*result.keptDurations);
        } else {
            for (auto it = result.keptDurations->cbegin(); it != result.keptDurations->cend(); ++it) {
                if (!durations.contains(it.key()))
                    durations.insert(it.key(), it.value());
            }
        }
    }
    if (folder != passFolder)
        return;
    ++listingCount;
    assignItems(withCachedDurations(std::move(result.listing.items)));
    assignStatus(result.listing.status);
    reportStatus();
    if (isWatching && (!watcher || watcher->isStale()))
        watchFolder();
}

void RecordingLibrary::State::applyAdoption(const QString& passFolder, const RecordingLinks::Adoption& adoption,
                                            std::function<void()> done)
{
    if (folder != passFolder) {
        done();
        return;
    }
    tag(adoption.toTag);
    readMissingDurations(passFolder, std::move(done));
}

QList<RecordingLibrary::Item> RecordingLibrary::State::withCachedDurations(QList<Item> list) const
{
    for (Item& item : list) {
        const auto cached = durations.constFind(item.url);
        if (cached != durations.cend() && cached->stamp == item.stamp)
            item.duration = cached->duration;
    }
    return list;
}

void RecordingLibrary::State::assignItems(QList<Item> list)
{
    if (list == items)
        return;
    items = std::move(list);
    indexByURL.clear();
    indexByURL.reserve(items.size());
    // An item added or put back while listed sits after its listed copy until the next
    // listing: the first one, with its tracks and duration, is the one to find.
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (!indexByURL.contains(items[index].url))
            indexByURL.insert(items[index].url, index);
    }
    sharedURLs = indexByURL.size() != items.size();
    Q_EMIT owner.itemsChanged();
}

bool RecordingLibrary::State::isListedWith(const QString& url, const FileStamp& stamp) const
{
    const auto first = indexByURL.constFind(url);
    return first != indexByURL.cend() && items[*first].stamp == stamp;
}

void RecordingLibrary::State::forEachItemOf(const QString& url, const std::function<void(Item& item)>& change)
{
    const auto first = indexByURL.constFind(url);
    if (first == indexByURL.cend())
        return;
    const qsizetype last = sharedURLs ? items.size() - 1 : *first;
    for (qsizetype index = *first; index <= last; ++index) {
        if (items[index].url == url)
            change(items[index]);
    }
}

void RecordingLibrary::State::fillDurations(const StampedFiles& read)
{
    QStringList changed;
    for (const auto& file : read) {
        const QString& url = file.first;
        const auto cached = durations.constFind(url);
        if (cached == durations.cend())
            continue;
        forEachItemOf(url, [&](Item& item) {
            if (!(item.stamp == cached->stamp) || item.duration == cached->duration)
                return;
            item.duration = cached->duration;
            if (changed.isEmpty() || changed.last() != url)
                changed.append(url);
        });
    }
    if (!changed.isEmpty())
        Q_EMIT owner.durationsChanged(changed);
}

void RecordingLibrary::State::saveDurations()
{
    if (durationsFile.isEmpty() || !durationsUnsaved)
        return;
    durationsUnsaved = false;
    // Only what the folder holds now: entries of renamed and deleted files go.
    DurationCache::Entries kept;
    kept.reserve(items.size());
    for (const Item& item : std::as_const(items)) {
        const auto cached = durations.constFind(item.url);
        if (cached != durations.cend() && cached->stamp == item.stamp)
            kept.insert(item.url, *cached);
    }
    work.start([file = durationsFile, kept](const std::stop_token&) { DurationCache::write(file, kept); });
}

void RecordingLibrary::State::assignStatus(const Status& newStatus)
{
    if (newStatus == status)
        return;
    status = newStatus;
    Q_EMIT owner.statusChanged();
}

void RecordingLibrary::State::reportStatus()
{
    std::optional<QString> problem;
    if (status.kind == Status::Case::accessDenied)
        problem = QObject::tr("Parleyminder isn't allowed to open the recordings folder");
    else if (status.kind == Status::Case::unreadable)
        problem = status.message;

    if (!problem) {
        reportedProblem.reset();
        return;
    }
    if (problem == reportedProblem)
        return;
    if (reportProblem)
        reportProblem(QObject::tr("Can't list the recordings"), folder + QStringLiteral(": ") + *problem);
    reportedProblem = problem;
}

void RecordingLibrary::State::watchFolder()
{
    watcher.reset();
    const QPointer<RecordingLibrary> library(&owner);
    watcher = FolderWatcher::make(folder, watchDelay, [library] {
        if (library)
            library->m_state->requestPass();
    });
}

void RecordingLibrary::State::readMissingDurations(const QString& passFolder, std::function<void()> done)
{
    auto missing = std::make_shared<StampedFiles>();
    for (const Item& item : std::as_const(items)) {
        const auto cached = durations.constFind(item.url);
        if (cached == durations.cend() || !(cached->stamp == item.stamp))
            missing->append({item.url, item.stamp});
    }
    if (missing->isEmpty()) {
        done();
        return;
    }
    readBatches(passFolder, std::move(missing), 0, [this, done = std::move(done)] {
        saveDurations();
        done();
    });
}

void RecordingLibrary::State::readBatches(const QString& passFolder, std::shared_ptr<const StampedFiles> missing,
                                          qsizetype from, std::function<void()> done)
{
    // The batches share the list and take their part of it by place: what is left isn't copied.
    const qsizetype count = std::min(kDurationBatch, missing->size() - from);
    auto read = seams.readDuration;
    using Durations = QList<std::optional<double>>;
    work.start<Durations>(
        [missing, from, count, read](const std::stop_token& token) {
            Durations results;
            for (qsizetype index = from; index < from + count && !token.stop_requested(); ++index)
                results.append(read((*missing)[index].first));
            return results;
        },
        [this, passFolder, missing, from, done](const Durations& results) {
            const StampedFiles batch = missing->sliced(from, results.size());
            for (qsizetype index = 0; index < batch.size(); ++index) {
                // A file tagged meanwhile came back with its new stamp: that entry is newer.
                const auto& [url, stamp] = batch[index];
                const auto held = durations.constFind(url);
                if (held == durations.cend() || held->stamp == stamp || !isListedWith(url, held->stamp))
                    durations.insert(url, {stamp, results[index]});
            }
            durationReadCount += int(results.size());
            durationsUnsaved = durationsUnsaved || !results.isEmpty();
            if (folder != passFolder) {
                done();
                return;
            }
            fillDurations(batch);
            const qsizetype next = from + batch.size();
            if (refreshAgain || next >= missing->size()) {
                done();
                return;
            }
            readBatches(passFolder, missing, next, done);
        });
}

} // namespace pm
