/*
 * Writes and reads the tags that tie an .m4a file to its recording. write() doesn't edit the file
 * in place: it keeps the old items it doesn't own, adds new ones, writes them all to a temporary
 * copy and renames that over the file, then stores identity and title as file attributes too.
 * replaced() and newItems() have to agree, since the first decides what is dropped and the second
 * what comes back. The read functions load the items anew on each call and give an absent or empty
 * value for a tag they can't use.
 */
#include "Recording/RecordingTags.h"

#include "Foundation/UUIDText.h"
#include "Core/AppVersion.h"
#include "Platform/FileAttributes.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileError.h"
#include "Recording/MP4Metadata.h"
#include "Recording/RecordingName.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pm {

namespace {

const QString kComment = QStringLiteral("Recorded with Parleyminder");

QString key(const char* identifier) { return QString::fromUtf8(identifier); }

// The item's own box type: the identifier's key after its key space, one byte a character
// ("itsk/\u00A9nam" is the box "\xA9nam").
QByteArray boxType(const char* identifier)
{
    return key(identifier).section(QLatin1Char('/'), 1).toLatin1();
}

MP4MetadataItem textItem(const char* identifier, const QString& value)
{
    return MP4MetadataItem::text(boxType(identifier), value);
}

MP4MetadataItem rawItem(const char* identifier, const QByteArray& bytes)
{
    return MP4MetadataItem::raw(boxType(identifier), bytes);
}

using Items = QList<MP4MetadataItem>;

Items loadItems(const QString& path) { return MP4Metadata::read(path).value_or(Items{}); }

// Of duplicates the first wins. The pointer leads into the list, so it must not outlive it.
const MP4MetadataItem* first(const Items& items, const char* identifier)
{
    const QString wanted = key(identifier);
    for (const MP4MetadataItem& item : items)
        if (item.identifier() == wanted)
            return &item;
    return nullptr;
}

std::optional<QByteArray> dataOf(const Items& items, const char* identifier)
{
    const MP4MetadataItem* item = first(items, identifier);
    return item ? item->dataValue() : std::nullopt;
}

// The item's text, or its bytes read as strict UTF-8.
std::optional<QString> valueOf(const Items& items, const char* identifier)
{
    const MP4MetadataItem* item = first(items, identifier);
    if (!item)
        return std::nullopt;
    if (std::optional<QString> text = item->stringValue())
        return text;
    const std::optional<QByteArray> data = item->dataValue();
    if (!data)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError() has to be asked after it.
    const QString text = decoder(*data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString releaseDate(const QDateTime& date)
{
    // The Z is literal text, so the time has to be in UTC first: 10:05 at UTC+1 ends in 09:05:00Z.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

Items newItems(const RecordingIdentity& identity, const QString& recordingName, const Items& old,
               const std::optional<MicrophoneActivity>& activity, const QList<RecordingTags::Attendee>& attendees)
{
    Items items{
        textItem(RecordingTags::titleKey, RecordingTags::title(identity, recordingName)),
        textItem(RecordingTags::encodingToolKey, QStringLiteral("Parleyminder ") + AppVersion::current().version),
        textItem(RecordingTags::commentKey, kComment),
    };
    // A name without a date leaves the file without a date tag, as write() has dropped the old
    // one.
    if (const std::optional<QDateTime> date = RecordingName().parse(recordingName).date)
        items.append(textItem(RecordingTags::releaseDateKey, releaseDate(*date)));
    items.append(rawItem(RecordingTags::idKey, identity.idText().toUtf8()));
    items.append(rawItem(RecordingTags::roleKey, identity.role.rawValue().toUtf8()));
    // write() keeps the old item out of the list it carries over, so without this fallback a call
    // that passes no activity would lose it. The old bytes go over undecoded.
    const std::optional<QByteArray> oldActivity = activity ? activity->encoded() : dataOf(old, RecordingTags::activityKey);
    if (oldActivity)
        items.append(rawItem(RecordingTags::activityKey, *oldActivity));
    // An empty list means unchanged, so it can't erase attendees the file already has.
    const std::optional<QByteArray> oldAttendees =
        !attendees.isEmpty() ? RecordingTags::encodeAttendees(attendees) : dataOf(old, RecordingTags::attendeesKey);
    if (oldAttendees)
        items.append(rawItem(RecordingTags::attendeesKey, *oldAttendees));
    return items;
}

QString temporaryBeside(const QString& path)
{
    // In the file's own folder, because rename() works only within one file system; the UUID keeps
    // temporary names apart.
    return QFileInfo(path).absolutePath() + QStringLiteral("/.tagging-")
        + UUIDText::text(QUuid::createUuid()) + QStringLiteral(".m4a");
}

// Gives the tagged copy the file's attributes, its times included, then puts it in the file's place.
void replace(const QString& path, const QString& temporary)
{
    // Attributes go onto the copy before the rename, so a reader at the path doesn't meet a file
    // still waiting for them. Errors name the file being tagged, not the temporary copy.
    const std::optional<FileAttributes> attributes = FileAttributes::of(path);
    if (!attributes)
        throw FileError(FileError::Operation::read, path, errno);
    const std::optional<FileDescriptor> copy = FileDescriptor::open(temporary, O_WRONLY | O_NOFOLLOW);
    if (!copy)
        throw FileError(FileError::Operation::write, path, errno);
    // The tags are what changed: attributes that can't be given don't fail the write.
    (void)attributes->giveTo(copy->get(), FileAttributes::Times::keep);
    // rename() swaps the files in one step: a reader opens either the old file or the finished new
    // one.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        throw FileError(FileError::Operation::write, path, errno);
}

} // namespace

const QSet<QString>& RecordingTags::replaced()
{
    // Each key newItems() writes has to be here, or repeated writes would pile up copies of that
    // item. The gapless key is only removed, not written again.
    static const QSet<QString> identifiers{key(titleKey), key(encodingToolKey), key(commentKey), key(releaseDateKey),
                                           key(idKey), key(roleKey), key(activityKey), key(attendeesKey), key(gaplessKey)};
    return identifiers;
}

QString RecordingTags::TagError::localizedDescription() const
{
    if (m_kind == Kind::cantCopy)
        return QCoreApplication::translate("RecordingTags", "Linux can't copy this audio file with tags.");
    //: Why a conversion or a copy failed when the system says nothing more
    const QString stopped = QCoreApplication::translate("RecordingTags", "it stopped.");
    //: %1 = the system's description of the failure, or "it stopped."
    return QCoreApplication::translate("RecordingTags", "Its copy with tags failed: %1")
        .arg(m_reason.isEmpty() ? stopped : m_reason);
}

const char* RecordingTags::TagError::caseName() const
{
    switch (m_kind) {
    case Kind::cantCopy: return "cantCopy";
    case Kind::copyFailed: return "copyFailed";
    }
    Q_UNREACHABLE();
}

QString RecordingTags::title(const RecordingIdentity& identity, const QString& recordingName)
{
    return titleOf(identity, RecordingName().parse(recordingName).title);
}

QString RecordingTags::titleOf(const RecordingIdentity& identity, const QString& recordingTitle)
{
    // Other roles return before the track kind is read. With the title "Weekly sync", a microphone
    // track becomes "Weekly sync - Microphone".
    if (identity.role.kind != RecordingIdentity::Role::Case::track)
        return recordingTitle;
    return recordingTitle + QStringLiteral(" - ") + RecordingName::trackWord(identity.role.track);
}

void RecordingTags::write(const RecordingIdentity& identity, const QString& recordingName, const QString& path,
                          const std::optional<MicrophoneActivity>& activity, const QList<Attendee>& attendees,
                          const BeforeReplace& beforeReplace)
{
    const QFileInfo file(path);
    // isFile() follows links, so a link needs its own test: the rename would replace the link and
    // leave its target untagged.
    if (!file.isFile() || file.isSymLink())
        throw TagError::cantCopy();
    const Items old = loadItems(path);
    Items items;
    for (const MP4MetadataItem& item : old)
        if (!replaced().contains(item.identifier()))
            items.append(item);
    items += newItems(identity, recordingName, old, activity, attendees);

    const QString temporary = temporaryBeside(path);
    // Runs on every way out; after a successful rename the name is gone and the unlink finds
    // nothing to remove.
    const auto removeTemporary = qScopeGuard([&] { ::unlink(QFile::encodeName(temporary).constData()); });
    // Until replace() the file itself is untouched, so a failed copy or a throwing hook leaves it
    // as it was. replace() stands outside the try, so its FileError reaches the caller unchanged.
    try {
        MP4Metadata::writeCopy(path, temporary, items);
        if (beforeReplace)
            beforeReplace(temporary);
    } catch (const AppError& error) {
        throw TagError::copyFailed(error.localizedDescription());
    }
    replace(path, temporary);
    // After the rename, because replace() hands the old file's attributes to the new one, and the
    // values set here have to win over them.
    RecordingIdentity::write(identity, path);
    RecordingIdentity::setAttribute(QString::fromLatin1(RecordingIdentity::kTaggedTitleAttribute),
                                    title(identity, recordingName), path);
}

std::optional<RecordingTags::Reading> RecordingTags::read(const QString& path)
{
    const Items items = loadItems(path);
    const std::optional<QString> idText = valueOf(items, idKey);
    // The nil UUID names no recording.
    const std::optional<QUuid> id = idText ? UUIDText::parse(*idText) : std::nullopt;
    if (!id || id->isNull())
        return std::nullopt;
    const std::optional<QString> roleText = valueOf(items, roleKey);
    // A valid id is enough: a role that is absent or unknown reads as the recording itself.
    const std::optional<RecordingIdentity::Role> role =
        roleText ? RecordingIdentity::Role::fromRaw(*roleText) : std::nullopt;
    return Reading{{*id, role.value_or(RecordingIdentity::Role::recording())}, valueOf(items, titleKey)};
}

QList<RecordingTags::Attendee> RecordingTags::readAttendees(const QString& path)
{
    const std::optional<QByteArray> data = dataOf(loadItems(path), attendeesKey);
    // No item and an item that can't be decoded both give an empty list.
    if (!data)
        return {};
    return decodeAttendees(*data).value_or(QList<Attendee>{});
}

std::optional<MicrophoneActivity> RecordingTags::readActivity(const QString& path)
{
    const std::optional<QByteArray> data = dataOf(loadItems(path), activityKey);
    return data ? MicrophoneActivity::fromData(*data) : std::nullopt;
}

} // namespace pm
