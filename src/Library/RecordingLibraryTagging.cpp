// The live library's tagging: files that a listing found without identity, or with a stale
// title in their tags, are tagged one at a time off the main thread, in batches whose
// rewritten recordings reach the list as durations do, each request at most once in the
// library's life. A file whose attributes can't be written is not counted as tagged; a folder
// whose file system keeps no attributes is reported once, and its files not one by one.

#include "Library/RecordingLibraryState.h"

#include "Foundation/AppError.h"
#include "Foundation/BackgroundRelease.h"
#include "Foundation/FilePaths.h"

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>

namespace pm {

namespace {

// How far a tagging pass has come, for the benchmarks that record while it runs; off by default.
Q_LOGGING_CATEGORY(lcTagging, "parleyminder.library.tagging", QtWarningMsg)

// Like the durations' batches: a few files, so that the list follows the rewrites closely.
constexpr qsizetype kTagBatch = 12;

// The identity attributes could not be written: the file would be listed as untagged again.
class AttributeError : public AppError {
public:
    explicit AttributeError(int code) : m_code(code) {}
    int code() const { return m_code; }
    bool isUnsupported() const { return m_code == ENOTSUP || m_code == EOPNOTSUPP; }
    QString localizedDescription() const override
    {
        return QObject::tr("The file's identity couldn't be written into its extended attributes: %1")
            .arg(QString::fromLocal8Bit(std::strerror(m_code)));
    }

private:
    int m_code;
};

QString attemptKey(const RecordingLinks::Tagging& request)
{
    return request.url + u'\n' + request.recordingName + u'\n'
        + (request.needsNewID ? QStringLiteral("true") : QStringLiteral("false"));
}

void setAttribute(const RecordingLibrary::Seams& seams, const QString& path, const char* name, const QString& text)
{
    if (const int code = seams.setAttribute(path, QString::fromLatin1(name), text.toUtf8()))
        throw AttributeError(code);
}

void writeIdentity(const RecordingLibrary::Seams& seams, const RecordingIdentity& identity, const QString& path)
{
    setAttribute(seams, path, RecordingIdentity::kIDAttribute, identity.idText());
    setAttribute(seams, path, RecordingIdentity::kRoleAttribute, identity.role.rawValue());
}

} // namespace

bool RecordingLibrary::State::tag(const RecordingLinks::Tagging& request, const Seams& seams)
{
    const QString& path = request.url;
    RecordingIdentity identity{QUuid::createUuid(), request.role};
    if (!request.needsNewID && request.identity) {
        identity = *request.identity;
    } else if (!request.needsNewID) {
        if (const std::optional<RecordingTags::Reading> reading = seams.readTags(path)) {
            writeIdentity(seams, reading->identity, path);
            if (!(reading->identity.role == request.role))
                return false;   // the file keeps the identity its tags gave
            const QString wanted = RecordingTags::title(reading->identity, request.recordingName);
            if (reading->title == wanted) {
                setAttribute(seams, path, RecordingIdentity::kTaggedTitleAttribute, wanted);
                return false;   // the tags were right, only the attributes were missing
            }
            identity = reading->identity;
        }
    }
    // Attributes first: on a file system without them, the audio is not rewritten for nothing.
    writeIdentity(seams, identity, path);
    seams.writeTags(identity, request.recordingName, path);
    writeIdentity(seams, identity, path);
    setAttribute(seams, path, RecordingIdentity::kTaggedTitleAttribute,
                 RecordingTags::title(identity, request.recordingName));
    return true;
}

RecordingLibrary::State::TagOutcome RecordingLibrary::State::tagged(const RecordingLinks::Tagging& request,
                                                                    const Seams& seams)
{
    TagOutcome outcome{request.url, FilePaths::name(request.url).toString(), std::nullopt, false, std::nullopt};
    try {
        // The rewrite keeps the audio but not the size: read now, the list keeps its duration
        // instead of losing it until the next listing reads the file again.
        if (tag(request, seams) && request.role == RecordingIdentity::Role::recording())
            outcome.reread = CachedDuration{stampOf(request.url), seams.readDuration(request.url)};
    } catch (const AttributeError& error) {
        outcome.reason = error.localizedDescription();
        outcome.attributesUnsupported = error.isUnsupported();
    } catch (const AppError& error) {
        outcome.reason = error.localizedDescription();
    } catch (const std::exception& error) {
        outcome.reason = QString::fromLocal8Bit(error.what());
    }
    return outcome;
}

void RecordingLibrary::State::tag(QList<RecordingLinks::Tagging> requests)
{
    if (requests.isEmpty())
        return;
    if (taggingTask) {
        BackgroundRelease::release(std::move(requests));
        return;
    }
    taggingTask = true;
    using Requests = std::shared_ptr<const QList<RecordingLinks::Tagging>>;
    // The attempts are looked up off the main thread: a folder copied in asks for every file.
    work.start<Requests>(
        [attempts = tagAttempts, requests = std::move(requests)](const std::stop_token&) mutable {
            const QList<RecordingLinks::Tagging> all = std::exchange(requests, {});
            QList<RecordingLinks::Tagging> kept;
            QStringList keys;
            for (const RecordingLinks::Tagging& request : all) {
                QString key = attemptKey(request);
                if (!attempts->contains(key)) {
                    kept.append(request);
                    keys.append(std::move(key));
                }
            }
            for (const QString& key : std::as_const(keys))
                attempts->insert(key);
            return std::make_shared<const QList<RecordingLinks::Tagging>>(std::move(kept));
        },
        [this](Requests kept) {
            if (kept->isEmpty()) {
                taggingTask = false;
                return;
            }
            tagRequests = std::move(kept);
            taggedFiles.clear();
            taggedNames.clear();
            tagFailures.clear();
            tagUnsupported = false;
            tagBatches(0);
        });
}

void RecordingLibrary::State::tagBatches(qsizetype from)
{
    const auto requests = tagRequests;
    const qsizetype count = std::min(kTagBatch, requests->size() - from);
    const Seams copy = seams;
    work.start<QList<TagOutcome>>(
        [requests, from, count, copy](const std::stop_token& token) {
            QList<TagOutcome> outcomes;
            for (qsizetype index = from; index < from + count && !token.stop_requested(); ++index)
                outcomes.append(tagged((*requests)[index], copy));
            return outcomes;
        },
        [this, from](const QList<TagOutcome>& outcomes) {
            for (const TagOutcome& outcome : outcomes) {
                // A drive without attributes is said once for the folder, not once per file.
                if (outcome.reason && !outcome.attributesUnsupported) {
                    tagFailures.append({outcome.url, *outcome.reason});
                } else if (!outcome.reason) {
                    taggedFiles.append(outcome.url);
                    if (!taggedNames.isEmpty())
                        taggedNames += u'\n';
                    taggedNames += outcome.name;
                }
                tagUnsupported = tagUnsupported || outcome.attributesUnsupported;
            }
            applyRereads(outcomes);
            mainThreadStep(outcomes.size());
            const qsizetype next = from + outcomes.size();
            qCDebug(lcTagging, "tagged %lld of %lld files", static_cast<long long>(next),
                    static_cast<long long>(tagRequests->size()));
            if (outcomes.isEmpty() || next >= tagRequests->size())
                taggingEnded();
            else
                tagBatches(next);
        });
}

void RecordingLibrary::State::applyRereads(const QList<TagOutcome>& batch)
{
    QStringList changed;
    for (const TagOutcome& outcome : batch) {
        if (!outcome.reread)
            continue;
        keepDuration(outcome.url, *outcome.reread);
        ++durationReadCount;
        durationsUnsaved = true;
        forEachItemOf(outcome.url, [&](Item& item) {
            if (item.stamp == outcome.reread->stamp && item.duration == outcome.reread->duration)
                return;
            item.stamp = outcome.reread->stamp;
            item.duration = outcome.reread->duration;
            if (changed.isEmpty() || changed.last() != outcome.url)
                changed.append(outcome.url);
        });
    }
    if (!changed.isEmpty())
        Q_EMIT owner.durationsChanged(changed);
}

void RecordingLibrary::State::taggingEnded()
{
    taggingTask = false;
    BackgroundRelease::release(std::exchange(tagRequests, nullptr));
    saveDurations();
    LinksChange change = LinksChange::taggedFiles(std::exchange(taggedFiles, {}), std::exchange(taggedNames, {}),
                                                  std::exchange(tagFailures, {}));
    if (std::exchange(tagUnsupported, false) && !reportedNoAttributes && seams.log) {
        reportedNoAttributes = true;
        seams.log(ActivityEntry::Level::warning, QObject::tr("Can't tag the recordings"),
                  folder + QStringLiteral(": ")
                      + QObject::tr("This drive keeps no extended attributes, so a recording renamed in the "
                                    "file manager while Parleyminder isn't running leaves its transcript and "
                                    "answers under the old name. Rename recordings while Parleyminder runs, or "
                                    "keep the recordings folder on a drive that keeps extended attributes."));
    }
    if (onLinksChanged)
        onLinksChanged(change);
    const bool any = !change.tagged.isEmpty();
    BackgroundRelease::release(std::move(change));
    if (any)
        requestPass();
}

} // namespace pm
