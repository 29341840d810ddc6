// The live library's members: creation, folder switching, watching, and the changes that
// callers apply at once (a new recording, a rename, a move to the Trash).

#include "Library/RecordingLibraryState.h"

#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/FilePaths.h"
#include "Recording/RecordingName.h"
#include "Platform/FileDates.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace pm {

RecordingLibrary::RecordingLibrary(const QString& folder, double watchDelay, QObject* parent)
    : RecordingLibrary(folder, watchDelay, Seams::production(), {}, parent)
{
}

// Nothing is listed yet: the first pass comes with `refresh`, `startWatching` or a reported
// change.
RecordingLibrary::RecordingLibrary(const QString& folder, double watchDelay, const Seams& seams,
                                   LinksHandler onLinksChanged, QObject* parent)
    : QObject(parent), m_state(std::make_unique<State>(*this, FilePaths::standardized(folder), watchDelay, seams))
{
    m_state->onLinksChanged = std::move(onLinksChanged);
}

// Defined here, where `State` is a complete type, as `std::unique_ptr` needs it to be for the
// deletion.
RecordingLibrary::~RecordingLibrary() = default;

const QString& RecordingLibrary::folder() const { return m_state->folder; }
const QList<RecordingLibrary::Item>& RecordingLibrary::items() const { return m_state->items; }
const RecordingLibrary::Status& RecordingLibrary::status() const { return m_state->status; }
bool RecordingLibrary::isWatching() const { return m_state->isWatching; }
int RecordingLibrary::listingCount() const { return m_state->listingCount; }
int RecordingLibrary::durationReadCount() const { return m_state->durationReadCount; }
// `refreshTask` stays set from the request until the last coalesced pass has ended; tagging is
// tracked apart and keeps this true by itself.
bool RecordingLibrary::isRefreshing() const { return m_state->refreshTask || m_state->taggingTask; }
double RecordingLibrary::watchDelay() const { return m_state->watchDelay; }
bool RecordingLibrary::linksRecordings() const { return m_state->linksRecordings; }
// Copied when a pass starts, so a pass under way keeps the value it began with.
void RecordingLibrary::setLinksRecordings(bool links) { m_state->linksRecordings = links; }
void RecordingLibrary::setReportProblem(ProblemReporter report) { m_state->reportProblem = std::move(report); }
// To be set before the first pass: once a pass has delivered kept durations, `runPass` hands no
// path on.
void RecordingLibrary::setDurationsFile(const QString& path) { m_state->durationsFile = path; }

void RecordingLibrary::refresh()
{
    m_state->requestPass();
}

void RecordingLibrary::setFolder(const QString& folder)
{
    const QString path = FilePaths::standardized(folder);
    if (path == m_state->folder)
        return;
    // Changed first, so that a pass still running for the old folder no longer matches and its
    // listing is dropped.
    m_state->folder = path;
    Q_EMIT folderChanged();
    m_state->assignItems({});
    m_state->assignStatus(Status::loading());
    // These remember what was reported for the old folder; the same problem in the new one has to
    // be reported afresh.
    m_state->reportedProblem.reset();
    m_state->reportedNoAttributes = false;
    m_state->reportedShared.clear();
    // When not watching, the list stays empty and the status loading until a caller asks for a
    // pass.
    if (m_state->isWatching) {
        m_state->watchFolder();
        m_state->requestPass();
    }
}

// Calling this again while watching only asks for another pass.
void RecordingLibrary::startWatching()
{
    State& state = *m_state;
    if (!state.isWatching) {
        state.isWatching = true;
        Q_EMIT isWatchingChanged();
        const QPointer<RecordingLibrary> library(this);
        state.notificationObserver = state.seams.notifications->addObserver(
            QLatin1String(Notifications::recordingsDidChange), this, [library] {
                if (library)
                    library->m_state->requestPass();
            });
        // Made before the pass is requested, so that a change during the reading of the folder can
        // call for one more pass.
        state.watchFolder();
    }
    state.requestPass();
}

// The items stay, and a pass under way is still applied; `applyPass` checks `isWatching` before it
// makes a watcher again.
void RecordingLibrary::stopWatching()
{
    State& state = *m_state;
    if (state.isWatching) {
        state.isWatching = false;
        Q_EMIT isWatchingChanged();
    }
    if (state.notificationObserver) {
        state.seams.notifications->removeObserver(*state.notificationObserver);
        state.notificationObserver.reset();
    }
    state.watcher.reset();
}

// Lists the file at once from its name and dates, without tracks or duration, which the requested
// pass fills in. If neither the name nor the file gives a date, the current time puts it near the
// top.
void RecordingLibrary::recordingAdded(const QString& url)
{
    const QString path = FilePaths::standardized(url);
    const QFileInfo info(path);
    const std::optional<QDateTime> created = info.exists() ? FileDates::creationDate(path) : std::nullopt;
    const FileStamp stamp = State::stampOf(path);
    const NameParser::Reading reading = NameParser().parse(FilePaths::nameWithoutExtension(path), created);

    Item item;
    item.url = path;
    item.title = reading.title;
    item.date = reading.date.value_or(created.value_or(QDateTime::currentDateTimeUtc()));
    item.stamp = stamp;
    recordingChanged(std::nullopt, item);
}

// Only `to` adds an item, only `from` removes one, and both together rename or replace one. With
// neither, the list stays as it is and only a pass is requested.
void RecordingLibrary::recordingChanged(const std::optional<QString>& from, const std::optional<Item>& to)
{
    State& state = *m_state;
    std::optional<Item> changed = to;
    if (changed) {
        changed->url = FilePaths::standardized(changed->url);
        changed->date = changed->date.toUTC();
    }
    const std::optional<QString> old = from ? std::optional(FilePaths::standardized(*from)) : std::nullopt;
    if (old) {
        const auto cached = state.durations.constFind(*old);
        // A rename leaves the audio as it was, so its known duration is handed on under the new
        // path.
        if (changed && cached != state.durations.cend())
            state.keepDuration(changed->url, *cached);
    }
    // The new list in one pass over the old: the item as it was left out, the changed one put
    // before the first item that the list's order puts after it. Only the items from the first
    // of those two places to the last move, or to the end when the list grows or shrinks.
    const QString baseName = changed ? changed->baseName() : QString();
    // The order of `isNewer` without its creation date, which items don't carry; the next pass may
    // therefore reorder items of equal date.
    const auto comesAfter = [&](const Item& item) {
        return item.date < changed->date || (item.date == changed->date && compareNames(item.baseName(), baseName) < 0);
    };
    QList<Item> list;
    list.reserve(state.items.size() + 1);
    qsizetype firstMoved = -1;
    qsizetype lastMoved = -1;
    const auto noteMove = [&] {
        if (firstMoved < 0)
            firstMoved = list.size();
        lastMoved = list.size();
    };
    // With nothing to place this starts true, which also keeps `comesAfter` from reading an empty
    // `changed`.
    bool placed = !changed;
    for (const Item& item : std::as_const(state.items)) {
        if (old && item.url == *old) {
            noteMove();
            continue;
        }
        if (!placed && comesAfter(item)) {
            noteMove();
            list.append(*changed);
            placed = true;
        }
        list.append(item);
    }
    if (!placed) {
        noteMove();
        list.append(*changed);
    }
    if (firstMoved >= 0) {
        // A removal noted at the end names no item of the new list.
        const qsizetype moved = list.size() == state.items.size() ? std::min(lastMoved + 1, list.size()) : list.size();
        state.assignChangedItems(std::move(list), firstMoved, moved, old);
    }
    state.requestPass();
}

RecordingLibrary::FileStamp RecordingLibrary::State::stampOf(const QString& path)
{
    const QFileInfo info(path);
    // A file that isn't there gets the default stamp instead of an error.
    if (!info.exists())
        return {};
    return {info.size(), FileDates::modificationDate(path)};
}

std::optional<RecordingLibrary::Item> RecordingLibrary::item(const QString& url) const
{
    // The index holds the first place of each path, so of two items for one file the earlier is
    // returned, as a copy.
    const auto found = m_state->indexByURL.constFind(FilePaths::standardized(url));
    if (found == m_state->indexByURL.cend())
        return std::nullopt;
    return m_state->items.at(*found);
}

} // namespace pm
