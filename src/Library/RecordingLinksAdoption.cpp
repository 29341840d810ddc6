// Which listed files still need an identity or fresh tags.
#include "Library/RecordingLinks.h"

#include "Library/SharedFiles.h"
#include "Recording/RecordingName.h"
#include "Platform/FileDates.h"
#include "Recording/RecordingTags.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;
using Item = RecordingLibrary::Item;

// Sorts the listed items oldest first and passes them one by one to a single Adopter, which stamps
// missing companion identities at once and collects the audio files still to be tagged. The order
// matters: the first recording seen with an id keeps it, and later ones are listed for a new id.
// Companions are looked at only once their recording has an identity it may keep. What the pass
// already read comes from `reads`; tagged titles are read from the files.
struct Dated {
    const Item* item;
    QDateTime created;
    QList<uint> name;   // code points of the base name
};

// An entry without an identity is an answer too: the file was read and carries none, so it isn't
// read again. Only a path missing from `reads` is.
std::optional<RecordingIdentity> identityOf(const QString& path, const RecordingLinks::Reads& reads)
{
    const auto read = reads.constFind(path);
    return read != reads.cend() ? read->identity : RecordingIdentity::read(path);
}

// The result points into `items`, which must outlive it unchanged.
QList<Dated> oldestFirst(const QList<Item>& items, const RecordingLinks::Reads& reads)
{
    // Files with no creation date come last, like the platform's distant future.
    const QDateTime distantFuture(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
    QList<Dated> dated;
    for (const Item& item : items) {
        const auto read = reads.constFind(item.url);
        const std::optional<QDateTime> created = read != reads.cend() ? read->created : FileDates::creationDate(item.url);
        dated.append({&item, created.value_or(distantFuture), item.baseName().toUcs4()});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        if (a.created != b.created)
            return a.created < b.created;
        // With equal dates the shorter name goes first, so "Talk" (4 code points) comes before
        // "Talk 2" (6) and keeps the id they share.
        if (a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end());
    });
    return dated;
}

// Tagging writes this attribute last, so a tagging that failed halfway leaves it absent or old and
// the file is listed again.
std::optional<QString> taggedTitle(const QString& path)
{
    return RecordingIdentity::attribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute), path);
}

// Every file of the items: the recordings and their companions.
QStringList filesOf(const QList<Item>& items)
{
    QStringList files;
    for (const Item& item : items) {
        files.append(item.url);
        for (const RecordingLibrary::Track& track : item.tracks)
            files.append(track.url);
        if (item.hasTranscript())
            files.append(item.transcriptURL());
        for (const RecordingLibrary::Edit& edit : item.edits)
            files.append(edit.url);
        for (const RecordingLibrary::Analysis& analysis : item.analyses)
            files.append(analysis.url);
    }
    return files;
}

class Adopter {
public:
    Adopter(const RecordingLinks::Reads& reads, const SharedFiles& shared) : m_reads(reads), m_shared(shared) {}

    RecordingLinks::Adoption result;

    void adopt(const Item& item)
    {
        // One file under two names: tagging one name would write its identity into the other
        // too, or part them with one id between them.
        if (m_shared.isShared(item.url))
            return;
        const QString base = item.baseName();
        const std::optional<RecordingIdentity> identity = identityOf(item.url, m_reads);
        if (!identity) {
            result.toTag.append({item.url, base, Role::recording(), std::nullopt, false});
            return;
        }
        // A file that carries a companion's role doesn't claim the id, which stays free for the
        // recording itself.
        if (identity->role.kind != Role::Case::recording)
            return;
        // Of two copies with one id, created Monday and Tuesday, Tuesday's ends here. Its
        // companions wait, or they would be stamped with the id of Monday's recording.
        if (m_seen.contains(identity->id)) {
            result.toTag.append({item.url, base, Role::recording(), identity, true});
            return;
        }
        m_seen.insert(identity->id);
        // The listing read the title from the name already: reading it again looks up the time zone.
        if (taggedTitle(item.url) != RecordingTags::titleOf(*identity, item.title))
            result.toTag.append({item.url, base, Role::recording(), identity, false});
        companions(item, *identity);
    }

private:
    void companions(const Item& item, const RecordingIdentity& recording)
    {
        for (const RecordingLibrary::Track& track : item.tracks)
            companion(track.url, Role::trackOf(track.kind), recording, item);
        if (item.hasTranscript())
            companion(item.transcriptURL(), Role::transcript(), recording, item);
        for (const RecordingLibrary::Edit& edit : item.edits)
            companion(edit.url, Role::edit(edit.name), recording, item);
        for (const RecordingLibrary::Analysis& analysis : item.analyses)
            companion(analysis.url, Role::analysis(analysis.name), recording, item);
    }

    void companion(const QString& path, const Role& role, const RecordingIdentity& recording, const Item& item)
    {
        // A name that could never be read back as a role is not stamped.
        if ((!role.name.isEmpty() && !Role::isSafeName(role.name)) || m_shared.isShared(path))
            return;
        const std::optional<RecordingIdentity> own = identityOf(path, m_reads);
        if (!own) {
            // A failed write leaves the file out of `stamped`. A track stamped here has its title
            // checked only by a later adoption.
            if (RecordingIdentity::write({recording.id, role}, path))
                result.stamped.append(path);
            return;
        }
        // A companion with another recording's id is left as it is; of the rest, only tracks have
        // a tagged title to compare.
        if (own->id != recording.id || role.kind != Role::Case::track)
            return;
        // The role comes from the listing, not from the file's own identity, so tagging also
        // corrects a differing stored role.
        const RecordingIdentity trackIdentity{recording.id, role};
        if (taggedTitle(path) != RecordingTags::titleOf(trackIdentity, item.title))
            result.toTag.append({path, item.baseName(), role, trackIdentity, false});
    }

    const RecordingLinks::Reads& m_reads;
    const SharedFiles& m_shared;
    // Ids already kept by a recording; right only while adopt() is called oldest first.
    QSet<QUuid> m_seen;
};

} // namespace

RecordingLinks::Adoption RecordingLinks::adopt(const QList<RecordingLibrary::Item>& items, const Reads& reads)
{
    // Companions are included because companion() asks about their paths too.
    const QStringList files = filesOf(items);
    const SharedFiles shared = SharedFiles::of(reads, files);
    Adopter adopter(reads, shared);
    for (const Dated& dated : oldestFirst(items, reads))
        adopter.adopt(*dated.item);
    adopter.result.shared = shared.sets();
    return adopter.result;
}

} // namespace pm
