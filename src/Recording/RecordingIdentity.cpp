/*
 * Converts roles to and from text and keeps the id and role of a recording in two extended
 * attributes of the file. write() and read() are counterparts built on setAttribute() and
 * attribute(), which accept absolute paths and handle text as UTF-8. Names are checked in both
 * directions, so write() refuses an analysis or edit name that Role::fromRaw() would not read
 * back.
 */
#include "Recording/RecordingIdentity.h"

#include "Foundation/UUIDText.h"
#include "Foundation/Trimming.h"
#include "Platform/Xattr.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>

namespace pm {

namespace {

constexpr QLatin1StringView kTrackPrefix("track:");
constexpr QLatin1StringView kAnalysisPrefix("analysis:");
constexpr QLatin1StringView kEditPrefix("edit:");

// Only absolute paths name files; anything else is no file URL.
bool isFilePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

std::optional<QString> named(const QString& raw, QLatin1StringView prefix)
{
    // A bare prefix has no name and is refused: "analysis:Summary" gives "Summary", "analysis:"
    // gives nothing.
    if (!raw.startsWith(prefix) || raw.size() == prefix.size())
        return std::nullopt;
    QString name = raw.mid(prefix.size());
    if (!RecordingIdentity::Role::isSafeName(name))
        return std::nullopt;
    return name;
}

} // namespace

QString RecordingIdentity::Role::rawValue() const
{
    switch (kind) {
    case Case::recording:
        return QStringLiteral("recording");
    case Case::track:
        return kTrackPrefix + pm::rawValue(track);
    case Case::transcript:
        return QStringLiteral("transcript");
    case Case::analysis:
        return kAnalysisPrefix + name;
    case Case::edit:
        return kEditPrefix + name;
    }
    return {};
}

std::optional<RecordingIdentity::Role> RecordingIdentity::Role::fromRaw(const QString& raw)
{
    if (raw == QLatin1String("recording"))
        return recording();
    if (raw == QLatin1String("transcript"))
        return transcript();
    if (raw.startsWith(kTrackPrefix)) {
        const auto kind = pm::fromRaw<RecordedTrack::Kind>(raw.mid(kTrackPrefix.size()));
        // An unknown kind ends the search here, as no other role begins with this prefix.
        return kind ? std::optional(trackOf(*kind)) : std::nullopt;
    }
    if (auto name = named(raw, kAnalysisPrefix))
        return analysis(*name);
    if (auto name = named(raw, kEditPrefix))
        return edit(*name);
    return std::nullopt;
}

bool RecordingIdentity::Role::isSafeName(const QString& name)
{
    // An empty name passes, so named() and write() test for that themselves.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c.unicode() == 0 || Trimming::isLineBreak(c);
    });
}

bool RecordingIdentity::Role::operator==(const Role& other) const
{
    if (kind != other.kind)
        return false;
    // The track counts for track roles alone, so a leftover track value doesn't make two analysis
    // roles differ.
    if (kind == Case::track)
        return track == other.track;
    return name == other.name;
}

size_t qHash(const RecordingIdentity::Role& role, size_t seed)
{
    return qHashMulti(seed, int(role.kind), role.kind == RecordingIdentity::Role::Case::track ? int(role.track) : 0,
                      role.name);
}

QString RecordingIdentity::idText() const
{
    return UUIDText::text(id);
}

std::optional<RecordingIdentity> RecordingIdentity::read(const QString& path)
{
    const auto idText = attribute(QLatin1String(kIDAttribute), path);
    if (!idText)
        return std::nullopt;
    const std::optional<QUuid> id = UUIDText::parse(*idText);
    if (!id)
        return std::nullopt;
    const auto roleText = attribute(QLatin1String(kRoleAttribute), path);
    if (!roleText)
        return std::nullopt;
    const auto role = Role::fromRaw(*roleText);
    if (!role)
        return std::nullopt;
    return RecordingIdentity{*id, *role};
}

bool RecordingIdentity::write(const RecordingIdentity& identity, const QString& path)
{
    // Checked before the first attribute is set, so a refused identity leaves the file as it was.
    if (identity.role.kind == Role::Case::analysis || identity.role.kind == Role::Case::edit) {
        if (identity.role.name.isEmpty() || !Role::isSafeName(identity.role.name))
            return false;
    }
    if (!setAttribute(QLatin1String(kIDAttribute), identity.idText(), path))
        return false;
    return setAttribute(QLatin1String(kRoleAttribute), identity.role.rawValue(), path);
}

std::optional<QString> RecordingIdentity::attribute(const QString& name, const QString& path)
{
    if (!isFilePath(path))
        return std::nullopt;
    const auto bytes = Xattr::get(path, name, Xattr::Links::dontFollow);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Converting to QString is what runs the decoding; kept as auto, it would still be pending
    // when hasError() is asked.
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool RecordingIdentity::setAttribute(const QString& name, const QString& text, const QString& path)
{
    if (!isFilePath(path))
        return false;
    // An empty text can be written, but attribute() reports it as absent.
    return Xattr::set(path, name, text.toUtf8(), Xattr::Links::dontFollow) == 0;
}

} // namespace pm
