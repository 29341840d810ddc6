// The live library's durations: those a listing misses, found off the main thread and read
// in batches of 12 in the background, each batch filled into the list in place; those an
// earlier launch kept, taken in; and the durations file, matched and written off the main
// thread.

#include "Library/RecordingLibraryState.h"

namespace pm {

namespace {

constexpr qsizetype kDurationBatch = 12;

} // namespace

void RecordingLibrary::State::takeKeptDurations(DurationCache::Entries& kept)
{
    // What this launch read already is newer than what was kept; usually it read nothing yet.
    // The smaller of the two goes into the larger.
    mainThreadStep(std::min(kept.size(), durations.size()));
    if (durations.size() <= kept.size()) {
        for (auto it = durations.cbegin(); it != durations.cend(); ++it)
            kept.insert(it.key(), it.value());
        std::swap(durations, kept);
        return;
    }
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!durations.contains(it.key()))
            durations.insert(it.key(), it.value());
    }
}

void RecordingLibrary::State::keepDuration(const QString& url, const CachedDuration& entry)
{
    durations.insert(url, entry);
    noteDurationChange(url);
}

void RecordingLibrary::State::noteDurationChange(const QString& url)
{
    if (sincePass)
        sincePass->durations.append(url);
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
            noteDurationChange(url);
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
    work.start([file = durationsFile, copies = snapshot()](const std::stop_token&) mutable {
        DurationCache::Entries kept;
        {
            const Snapshot taken = std::exchange(copies, {});
            kept = listedDurations(taken);
        }
        DurationCache::write(file, kept);
    });
}

DurationCache::Entries RecordingLibrary::State::listedDurations(const Snapshot& copies)
{
    // Only what the folder holds now: entries of renamed and deleted files go.
    DurationCache::Entries kept;
    kept.reserve(copies.items.size());
    for (const Item& item : copies.items) {
        const auto cached = copies.durations.constFind(item.url);
        if (cached != copies.durations.cend() && cached->stamp == item.stamp)
            kept.insert(item.url, *cached);
    }
    return kept;
}

RecordingLibrary::State::StampedFiles RecordingLibrary::State::missingDurations(const Snapshot& copies)
{
    StampedFiles missing;
    for (const Item& item : copies.items) {
        const auto cached = copies.durations.constFind(item.url);
        if (cached == copies.durations.cend() || !(cached->stamp == item.stamp))
            missing.append({item.url, item.stamp});
    }
    return missing;
}

void RecordingLibrary::State::readMissingDurations(const QString& passFolder, std::function<void()> done)
{
    using Missing = std::shared_ptr<const StampedFiles>;
    work.start<Missing>(
        [copies = snapshot()](const std::stop_token&) mutable {
            const Snapshot taken = std::exchange(copies, {});
            return std::make_shared<const StampedFiles>(missingDurations(taken));
        },
        [this, passFolder, done = std::move(done)](Missing missing) {
            if (missing->isEmpty() || folder != passFolder) {
                done();
                return;
            }
            readBatches(passFolder, std::move(missing), 0, [this, done] {
                saveDurations();
                done();
            });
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
                    keepDuration(url, {stamp, results[index]});
            }
            mainThreadStep(batch.size());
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
