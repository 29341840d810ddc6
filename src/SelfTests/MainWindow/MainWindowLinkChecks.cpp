// "Links between a recording's files": the identities a recording's files carry, the plan
// that keeps companions on their recording's name, the adoption of a recording made before
// identities, and a recording renamed, a companion renamed and a recording copied in the
// file manager.

#include "SelfTests/MainWindow/MainWindowLinkChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLibraryLinksChange.h"
#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingLinks.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/Xattr.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingTags.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;

constexpr double kLinksLimit = 20;
constexpr double kTagsLimit = 60;

QString identityText(const RecordingIdentity& identity)
{
    return QStringLiteral("(%1, %2)").arg(identity.idText(), identity.role.rawValue());
}

// Text for the report of a failed check. The title is quoted, which keeps a title that reads nil
// apart from no title at all.
QString tagsText(const std::optional<RecordingTags::Reading>& tags)
{
    if (!tags)
        return QStringLiteral("nil");
    return QStringLiteral("(%1, %2)").arg(identityText(tags->identity),
                                          tags->title ? CheckTexts::quoted(*tags->title) : QStringLiteral("nil"));
}

// Copies the file and then its user attributes, as a file manager copying all metadata does.
void copyWithAttributes(const QString& from, const QString& to)
{
    Files::copyToNewFile(from, to);
    // The identity lives in the file's attributes, so a copy made this way starts out with the
    // same ID as its original. That is the clash the library has to settle.
    const QMap<QString, QByteArray> attributes = Xattr::all(from);
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute) {
        // Xattr::set returns zero on success and otherwise the error code, which goes into the
        // exception.
        if (const int code = Xattr::set(to, attribute.key(), attribute.value()))
            throw FileError(FileError::Operation::write, to, code);
    }
}

// The roles a recording's files carry, and the plan that keeps companions on their recording's name.
void checkRolesAndPlan(MainWindowChecks& checks, const QString& folder)
{
    const auto at = [&folder](const QString& name) { return folder + u'/' + name; };
    // The analysis has a colon in its own name. A colon also follows the kind in a raw role, as in
    // "edit:Speaker 2 only", so reading it back must not cut the name at the second one.
    const QList<Role> roles{Role::recording(), Role::transcript(), Role::trackOf(RecordedTrack::Kind::microphone),
                            Role::trackOf(RecordedTrack::Kind::systemAudio), Role::analysis(QStringLiteral("Summary: next steps"))};
    checks.check(std::all_of(roles.begin(), roles.end(),
                              [](const Role& role) { return Role::fromRaw(role.rawValue()) == std::optional(role); }),
                  QStringLiteral("a file's role reads back as written"));

    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    // Three IDs for three situations: "a" has one recording with three companions on an old name,
    // "b" has a transcript and no recording, and "c" has two recordings, so its transcript has no
    // single name to follow. The paths are input to the plan and no files are made.
    const QList<RecordingLinks::Entry> entries{
        {at(QStringLiteral("2026-09-24 10.00 Budget.m4a")), {a, Role::recording()}},
        {at(QStringLiteral("Old.txt")), {a, Role::transcript()}},
        {at(QStringLiteral("Old - Summary.md")), {a, Role::analysis(QStringLiteral("Summary"))}},
        {at(QStringLiteral("Old - Microphone.m4a")), {a, Role::trackOf(RecordedTrack::Kind::microphone)}},
        {at(QStringLiteral("Orphan.txt")), {b, Role::transcript()}},
        {at(QStringLiteral("Copy 1.m4a")), {c, Role::recording()}},
        {at(QStringLiteral("Copy 2.m4a")), {c, Role::recording()}},
        {at(QStringLiteral("Copied.txt")), {c, Role::transcript()}},
    };
    // Reports just the microphone track's target as taken, so that track has to keep its old name.
    // Of a's three companions, the transcript and the summary are left to be moved.
    const QList<RecordingFiles::Move> moves = RecordingLinks::plan(entries, [](const QString& path) {
        return QFileInfo(path).fileName() == QStringLiteral("2026-09-24 10.00 Budget - Microphone.m4a");
    });
    QStringList described;
    for (const RecordingFiles::Move& move : moves)
        described.append(QFileInfo(move.from).fileName() + QStringLiteral(" \u2192 ") + QFileInfo(move.to).fileName());
    // The moves are compared as a set because their order doesn't matter. The size of the list is
    // checked as well, since a set would hide a move planned twice.
    checks.check(QSet<QString>(described.begin(), described.end())
                      == QSet<QString>{QStringLiteral("Old.txt \u2192 2026-09-24 10.00 Budget.txt"),
                                       QStringLiteral("Old - Summary.md \u2192 2026-09-24 10.00 Budget - Summary.md")}
                      && described.size() == 2,
                  QStringLiteral("renames follow the recording; not over a file already there, nor without a recording, nor "
                                 "between two copies"),
                  [&] { return described.join(QStringLiteral(", ")); });
}

// What adopting the recording wrote in its tags, kept of its file, and told the activity log.
void checkAdoptedTags(MainWindowChecks& checks, const QString& recording, const RecordingIdentity& identity,
                      const std::optional<QDateTime>& modifiedBefore, const QList<RecordingLibrary::LinksChange>& changes)
{
    std::optional<RecordingTags::Reading> tags;
    try {
        // Reads the tags from the audio file itself. An exception leaves them empty, and the check
        // then fails with "nil" in its report.
        tags = SelfTest::blocking(kTagsLimit, [recording] { return RecordingTags::read(recording); });
    } catch (const std::exception&) {
        tags.reset();
    }
    checks.check(tags && tags->identity == identity && tags->title == QStringLiteral("Weekly sync"),
                  QStringLiteral("its tags have its ID and title"), [&] { return tagsText(tags); });

    const std::optional<double> length = RecordingLibrary::readDuration(recording);
    // Writing tags rewrites the file, which could lose its date or cut its sound. The date is
    // compared with the one taken before adoption; the recording was made one second long, so more
    // than 0.9 is asked for.
    checks.check(FileDates::creationDate(recording) == modifiedBefore && length && *length > 0.9,
                  QStringLiteral("tagged, it keeps its creation date and plays as long"));
    // Other changes may have been reported too, so one that fits is enough. It must name this
    // recording and no other file.
    checks.check(std::any_of(changes.begin(), changes.end(),
                              [&](const RecordingLibrary::LinksChange& change) {
                                  return change.kind == RecordingLibrary::LinksChange::Kind::tagged
                                      && change.tagged == QStringList{recording};
                              }),
                  QStringLiteral("the activity log is told"));
}

// The recording renamed, its transcript renamed and the recording copied in the file manager.
void checkFileManagerChanges(MainWindowChecks& checks, RecordingLibrary& library, const QString& base, const QString& recording,
                             const RecordingIdentity& identity)
{
    const QString folder = QFileInfo(recording).path();
    const auto at = [&folder](const QString& name) { return folder + u'/' + name; };
    const QString renamedBase = base + QStringLiteral(" with Ottel");
    const QString renamed = at(renamedBase + QStringLiteral(".m4a"));
    // Moves the audio alone, as a user would in a file manager. The transcript and the summary
    // stay behind under the old name, and it is the refresh that has to bring them along.
    Files::move(recording, renamed);
    checks.refresh(library);
    const std::optional<RecordingLibrary::Item> renamedItem = library.item(renamed);
    checks.check(Files::exists(at(renamedBase + QStringLiteral(".txt")))
                      && Files::exists(at(renamedBase + QStringLiteral(" - Summary.md")))
                      && !Files::exists(at(base + QStringLiteral(".txt"))) && renamedItem && renamedItem->hasTranscript(),
                  QStringLiteral("renamed in the file manager, a recording keeps its transcript and answer: they take its new name"));

    // The title noted in the file's attributes as the one its tags have, which is quicker to ask
    // for repeatedly than the tags themselves.
    const auto taggedTitle = [&] {
        return RecordingIdentity::attribute(QLatin1String(RecordingIdentity::kTaggedTitleAttribute), renamed);
    };
    MainWindowChecks::waitUntil(kLinksLimit, [&] { return taggedTitle() == QStringLiteral("Weekly sync with Ottel"); });
    // Asked again because the wait may also have ended at its limit. The ID is compared as well: a
    // new title must not make it a new recording.
    checks.check(taggedTitle() == QStringLiteral("Weekly sync with Ottel") && RecordingIdentity::read(renamed) == identity,
                  QStringLiteral("its tags follow its new title, with the same ID"));

    // The opposite case: the companion moves and the recording stays. The recording's name wins,
    // so the transcript goes back to it and "Notes.txt" disappears.
    Files::move(at(renamedBase + QStringLiteral(".txt")), at(QStringLiteral("Notes.txt")));
    checks.refresh(library);
    checks.check(Files::exists(at(renamedBase + QStringLiteral(".txt"))) && !Files::exists(at(QStringLiteral("Notes.txt"))),
                  QStringLiteral("a transcript renamed on its own takes its recording's name again"));

    const QString copy = at(renamedBase + QStringLiteral(" copy.m4a"));
    copyWithAttributes(renamed, copy);
    checks.refresh(library);
    const auto copyHasOwnID = [&] {
        const std::optional<RecordingIdentity> copied = RecordingIdentity::read(copy);
        return !copied || copied->id != identity.id;
    };
    MainWindowChecks::waitUntil(kLinksLimit, copyHasOwnID);
    const std::optional<RecordingIdentity> copied = RecordingIdentity::read(copy);
    // One of the two files with the same ID has to give it up, and it must be the copy. Had the
    // original been given a new one, its transcript and answer would no longer belong to it.
    checks.check(copied && copied->id != identity.id && RecordingIdentity::read(renamed) == identity,
                  QStringLiteral("a copy gets an ID of its own; the original keeps its"));
}

} // namespace

void MainWindowLinkChecks::checkLinks()
{
    SelfTest::print(QStringLiteral("\nLinks between a recording's files"));
    // Standardized so that the paths built here equal the ones the library reports, such as the
    // recording's path in the list of tagged files.
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Links"));
    Files::makeFolder(folder);
    const auto at = [&folder](const QString& name) { return folder + u'/' + name; };
    checkRolesAndPlan(*this, folder);

    const QString base = QStringLiteral("2026-09-24 10.00 Weekly sync");
    // The three files are written before a library looks at the folder and are given no identity
    // here, as if they came from a time before identities. Their names are all that ties them
    // together.
    const QString recording = writeAudio(base + QStringLiteral(".m4a"), 1.0, 2, folder);
    writeText(base + QStringLiteral(".txt"), QStringLiteral("[00:00:00] Speaker 1: Hello."), folder);
    writeText(base + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    // A rewrite keeps the modification time; the creation is the earlier of birth and modification.
    const std::optional<QDateTime> modifiedBefore = FileDates::modificationDate(recording);

    QList<RecordingLibrary::LinksChange> changes;   // before the library, which reports into it
    RecordingLibrary library(folder, 0.5, RecordingLibrary::Seams::production(),
                             [&changes](const RecordingLibrary::LinksChange& change) { changes.append(change); });
    // Turned on before the first refresh, as linking is what gives files without an identity one.
    library.setLinksRecordings(true);
    refresh(library);
    // The summary's identity is waited for, and then an idle library, so that the files are not
    // read while adoption is still at work.
    waitUntil(kLinksLimit, [&] {
        return RecordingIdentity::read(at(base + QStringLiteral(" - Summary.md"))) && !library.isRefreshing();
    });

    // The ID found here is the yardstick for what follows: companions, tags and the renamed file
    // are compared with it. Without one there is nothing to compare, so the group stops.
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(recording);
    if (!identity) {
        fail(QStringLiteral("an existing recording gets an ID"));
        return;
    }
    // The companions must have the recording's ID but roles of their own, worked out from their
    // names: "<base>.txt" is the transcript and "<base> - Summary.md" the analysis "Summary".
    check(identity->role == Role::recording()
               && RecordingIdentity::read(at(base + QStringLiteral(".txt")))
                   == std::optional(RecordingIdentity{identity->id, Role::transcript()})
               && RecordingIdentity::read(at(base + QStringLiteral(" - Summary.md")))
                   == std::optional(RecordingIdentity{identity->id, Role::analysis(QStringLiteral("Summary"))}),
           QStringLiteral("an existing recording gets an ID, and its transcript and answer, found by name, get it too"));

    // The tags are checked first because the next step renames the recording, after which this
    // path no longer leads to it.
    checkAdoptedTags(*this, recording, *identity, modifiedBefore, changes);
    checkFileManagerChanges(*this, library, base, recording, *identity);
}

} // namespace pm
