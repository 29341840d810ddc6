// The live library's tagging: files that a listing found without identity, or with a stale
// title in their tags, are tagged one at a time off the main thread, each request at most
// once in the library's life. A file whose attributes can't be written is not counted as
// tagged; a folder whose file system keeps no attributes is reported once.

#include "Library/RecordingLibraryState.h"

#include "Foundation/AppError.h"

#include <cerrno>
#include <cstring>

namespace pm {

namespace {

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

void RecordingLibrary::State::tag(const RecordingLinks::Tagging& request, const Seams& seams)
{
    const QString& path = request.url;
    RecordingIdentity identity{QUuid::createUuid(), request.role};
    if (!request.needsNewID && request.identity) {
        identity = *request.identity;
    } else if (!request.needsNewID) {
        if (const std::optional<RecordingTags::Reading> reading = seams.readTags(path)) {
            writeIdentity(seams, reading->identity, path);
            if (!(reading->identity.role == request.role))
                return;   // the file keeps the identity its tags gave
            const QString wanted = RecordingTags::title(reading->identity, request.recordingName);
            if (reading->title == wanted) {
                setAttribute(seams, path, RecordingIdentity::kTaggedTitleAttribute, wanted);
                return;   // the tags were right, only the attributes were missing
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
}

void RecordingLibrary::State::tag(const QList<RecordingLinks::Tagging>& requests)
{
    QList<RecordingLinks::Tagging> kept;
    for (const RecordingLinks::Tagging& request : requests) {
        if (!tagAttempts.contains(attemptKey(request)))
            kept.append(request);
    }
    if (taggingTask || kept.isEmpty())
        return;
    for (const RecordingLinks::Tagging& request : std::as_const(kept))
        tagAttempts.insert(attemptKey(request));
    taggingTask = true;

    const Seams copy = seams;
    work.start<QList<TagOutcome>>(
        [kept, copy](const std::stop_token& token) {
            QList<TagOutcome> outcomes;
            for (const RecordingLinks::Tagging& request : kept) {
                if (token.stop_requested())
                    break;
                TagOutcome outcome{request.url, std::nullopt, false};
                try {
                    tag(request, copy);
                } catch (const AttributeError& error) {
                    outcome.reason = error.localizedDescription();
                    outcome.attributesUnsupported = error.isUnsupported();
                } catch (const AppError& error) {
                    outcome.reason = error.localizedDescription();
                } catch (const std::exception& error) {
                    outcome.reason = QString::fromLocal8Bit(error.what());
                }
                outcomes.append(outcome);
            }
            return outcomes;
        },
        [this](const QList<TagOutcome>& outcomes) { taggingEnded(outcomes); });
}

void RecordingLibrary::State::taggingEnded(const QList<TagOutcome>& outcomes)
{
    taggingTask = false;
    QStringList tagged;
    QList<LinksChange::Failure> failures;
    bool unsupported = false;
    for (const TagOutcome& outcome : outcomes) {
        if (outcome.reason)
            failures.append({outcome.url, *outcome.reason});
        else
            tagged.append(outcome.url);
        unsupported = unsupported || outcome.attributesUnsupported;
    }
    if (unsupported && !reportedNoAttributes && seams.log) {
        reportedNoAttributes = true;
        seams.log(ActivityEntry::Level::warning, QObject::tr("Can't tag the recordings"),
                  folder + QStringLiteral(": ")
                      + QObject::tr("The folder's file system doesn't keep extended attributes, so recordings "
                                    "can't keep their identity after a rename."));
    }
    if (onLinksChanged)
        onLinksChanged(LinksChange::taggedFiles(tagged, failures));
    if (!tagged.isEmpty())
        requestPass();
}

} // namespace pm
