// The live library's listing passes: one background listing at a time with requests
// coalesced into one more pass, its items prepared off the main thread and swapped in, and
// listing problems reported once; each pass also sweeps what writes cut short left and
// finishes renames cut short. Every result is applied on the main thread.

#include "Library/RecordingLibraryState.h"

#include "Activity/ActivityLog.h"
#include "Core/NotificationCenter.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/MainQueue.h"
#include "Library/TitleLineNotes.h"
#include "Library/WatchedRenames.h"
#include "Platform/TextFiles.h"

namespace pm {

namespace {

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
    QList<FolderWatcher::Rename> renames = std::exchange(seenRenames, {});
    auto reading = std::make_shared<std::atomic<bool>>(false);
    passReading = reading;
    sincePass = ChangesSincePass{};
    // Given up by the pass as soon as it has compared its listing with them.
    auto copies = std::make_shared<Snapshot>(snapshot());
    // The list shows while the files to adopt are looked for, which reads every file's
    // attributes: that takes as long again as the listing.
    const std::function<void(PassResult)> listed = work.guarded<PassResult>(
        std::function<void(PassResult)>([this, passFolder](PassResult result) { applyPass(passFolder, std::move(result)); }));
    work.start<RecordingLinks::Adoption>(
        [passFolder, links, list, relink, adopt, now, keptFile, reading, copies, listed,
         renames = std::move(renames)](const std::stop_token&) {
            // What a write cut short left: a write that ran for a minute has long ended.
            TextFiles::removeLeftTemporaries(passFolder, now().addSecs(-kTemporaryAge));
            PassResult result;
            if (!keptFile.isEmpty())
                result.keptDurations = DurationCache::read(keptFile);
            *reading = true;
            RecordingLinks::Reads reads;
            if (links) {
                // Followed by name first: on a drive without extended attributes nothing else can.
                result.moves = WatchedRenames::follow(passFolder, renames);
                result.moves += relink(passFolder, reads);
            }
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
            {
                const Snapshot taken = std::exchange(*copies, {});
                prepare(result, taken.items, taken.durations);
            }
            const QList<Item> items = adopts ? result.listing.items : QList<Item>();
            listed(std::move(result));
            return adopts ? adopt(items, reads) : RecordingLinks::Adoption{};
        },
        [this, passFolder, done](RecordingLinks::Adoption adoption) {
            applyAdoption(passFolder, std::move(adoption), done);
        });
}

void RecordingLibrary::State::applyPass(const QString& passFolder, PassResult result)
{
    // Moves already made on disk are reported even when the folder changed meanwhile.
    if (!result.moves.isEmpty() && onLinksChanged)
        onLinksChanged(LinksChange::relinked(result.moves));
    if (result.keptDurations) {
        durationsFileRead = true;
        takeKeptDurations(*result.keptDurations);
    }
    const std::optional<ChangesSincePass> since = std::exchange(sincePass, std::nullopt);
    if (folder != passFolder) {
        BackgroundRelease::release(std::move(result));
        return;
    }
    ++listingCount;
    if (!bringUpToDate(result, since))
        swapInItems(std::move(result.listing.items), std::move(result.indexByURL));
    // The durations of the files listed come in a batch at a time: room for all of them now
    // spares a batch's turn the growing of the table, which moves every entry.
    if (durations.capacity() < items.size()) {
        mainThreadStep(durations.size());
        durations.reserve(items.size());
    }
    assignStatus(result.listing.status);
    BackgroundRelease::release(std::move(result));
    reportStatus();
    if (isWatching && (!watcher || watcher->isStale()))
        watchFolder();
}

bool RecordingLibrary::State::bringUpToDate(PassResult& result, const std::optional<ChangesSincePass>& since)
{
    // The pass compared its items with those listed when it started: only what changed since
    // is looked at again. The lists can differ only where either changed.
    QList<Item>& listed = result.listing.items;
    const QStringList changed = since ? since->durations : QStringList();
    const bool comparable =
        since && !since->itemsReplaced && result.differing && result.differing->size() <= changed.size();
    QList<qsizetype> places = comparable ? *result.differing : QList<qsizetype>();
    for (const QString& url : changed) {
        const auto cached = durations.constFind(url);
        forEachItemIn(listed, result.indexByURL, url, [&](Item& item, qsizetype place) {
            if (cached != durations.cend() && cached->stamp == item.stamp)
                item.duration = cached->duration;
            if (comparable)
                places.append(place);
        });
    }
    mainThreadStep(changed.size() + places.size());
    return comparable
        && std::all_of(places.cbegin(), places.cend(), [&](qsizetype place) { return listed[place] == items[place]; });
}

void RecordingLibrary::State::applyAdoption(const QString& passFolder, RecordingLinks::Adoption adoption,
                                            std::function<void()> done)
{
    if (folder != passFolder) {
        BackgroundRelease::release(std::move(adoption));
        done();
        return;
    }
    reportShared(adoption.shared);
    tag(std::move(adoption.toTag));
    BackgroundRelease::release(std::move(adoption));
    readMissingDurations(passFolder, std::move(done));
}

void RecordingLibrary::State::reportShared(const QList<QStringList>& shared)
{
    QList<QStringList> news;
    for (const QStringList& names : shared) {
        if (!reportedShared.contains(names))
            news.append(names);
    }
    if (news.isEmpty())
        return;
    for (const QStringList& names : std::as_const(news))
        reportedShared.insert(names);
    if (onLinksChanged)
        onLinksChanged(LinksChange::shared(std::move(news)));
}

namespace {

const DurationCache::Entry* entryOf(const DurationCache::Entries& entries, const QString& url)
{
    const auto found = entries.constFind(url);
    return found == entries.cend() ? nullptr : &*found;
}

} // namespace

void RecordingLibrary::State::prepare(PassResult& result, const QList<Item>& current,
                                      const DurationCache::Entries& durations)
{
    QList<Item>& list = result.listing.items;
    for (Item& item : list) {
        const CachedDuration* cached = entryOf(durations, item.url);
        if (!cached && result.keptDurations)
            cached = entryOf(*result.keptDurations, item.url);
        if (cached && cached->stamp == item.stamp)
            item.duration = cached->duration;
    }
    if (list.size() == current.size()) {
        QList<qsizetype> differing;
        for (qsizetype place = 0; place < list.size(); ++place) {
            if (!(list[place] == current[place]))
                differing.append(place);
        }
        result.differing = std::move(differing);
    }
    result.indexByURL = indexOf(list);
}

RecordingLibrary::State::Snapshot RecordingLibrary::State::snapshot() const
{
    return {items, durations};
}

void RecordingLibrary::State::mainThreadStep(qsizetype count) const
{
    if (seams.mainThreadStep)
        seams.mainThreadStep(count);
}

QHash<QString, qsizetype> RecordingLibrary::State::indexOf(const QList<Item>& list)
{
    QHash<QString, qsizetype> index;
    index.reserve(list.size());
    // An item added or put back while listed sits after its listed copy until the next
    // listing: the first one, with its tracks and duration, is the one to find. From the end,
    // so that it is put in last, and each URL is hashed once.
    for (qsizetype place = list.size() - 1; place >= 0; --place)
        index.insert(list[place].url, place);
    return index;
}

void RecordingLibrary::State::assignItems(QList<Item> list)
{
    mainThreadStep(list.size());
    if (list == items)
        return;
    if (sincePass)
        sincePass->itemsReplaced = true;
    QHash<QString, qsizetype> index = indexOf(list);
    swapInItems(std::move(list), std::move(index));
}

void RecordingLibrary::State::assignChangedItems(QList<Item> list, qsizetype from, qsizetype to,
                                                 const std::optional<QString>& removed)
{
    mainThreadStep(list.size());
    if (list.size() == items.size() && std::equal(list.cbegin() + from, list.cbegin() + to, items.cbegin() + from))
        return;
    if (sincePass)
        sincePass->itemsReplaced = true;
    if (removed)
        indexByURL.remove(*removed);
    // From the end, so that of two items of one file in the stretch the first is found. An
    // item before the stretch comes first and keeps its place; one after it was found by its
    // place in the old list, which the stretch's items now take before it.
    for (qsizetype place = to - 1; place >= from; --place) {
        const auto known = indexByURL.find(list[place].url);
        if (known == indexByURL.end())
            indexByURL.insert(list[place].url, place);
        else if (*known >= from)
            *known = place;
    }
    BackgroundRelease::release(std::exchange(items, std::move(list)));
    Q_EMIT owner.itemsChanged();
}

void RecordingLibrary::State::swapInItems(QList<Item> list, QHash<QString, qsizetype> index)
{
    BackgroundRelease::release(
        std::pair(std::exchange(items, std::move(list)), std::exchange(indexByURL, std::move(index))));
    Q_EMIT owner.itemsChanged();
}

bool RecordingLibrary::State::isListedWith(const QString& url, const FileStamp& stamp) const
{
    const auto first = indexByURL.constFind(url);
    return first != indexByURL.cend() && items[*first].stamp == stamp;
}

void RecordingLibrary::State::forEachItemIn(QList<Item>& list, const QHash<QString, qsizetype>& index,
                                            const QString& url,
                                            const std::function<void(Item& item, qsizetype place)>& change)
{
    const auto first = index.constFind(url);
    if (first == index.cend())
        return;
    // Fewer URLs indexed than items: two share a URL (one added while listed), and lookups
    // can't stop at the first.
    const qsizetype last = index.size() != list.size() ? list.size() - 1 : *first;
    for (qsizetype place = *first; place <= last; ++place) {
        if (list[place].url == url)
            change(list[place], place);
    }
}

void RecordingLibrary::State::forEachItemOf(const QString& url, const std::function<void(Item& item)>& change)
{
    forEachItemIn(items, indexByURL, url, [&change](Item& item, qsizetype) { change(item); });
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
        if (!library)
            return;
        State& state = *library->m_state;
        state.seenRenames += state.watcher->takeRenames();
        state.requestPass();
    });
}

} // namespace pm
