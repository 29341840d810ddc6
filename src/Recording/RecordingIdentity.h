#pragma once
// The identity every file of a recording carries in extended attributes: the recording's
// id, shared by all its files, and the file's role within it. Plain values and stateless
// reads and writes of the attributes (links never followed); any thread.

#include "Recording/RecordedTrack.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

struct RecordingIdentity {
    // Cases in declaration order: recording, track(kind), transcript, analysis(name), edit(name).
    struct Role {
        enum class Case { recording, track, transcript, analysis, edit };

        Case kind = Case::recording;
        RecordedTrack::Kind track = RecordedTrack::Kind::microphone;  // only for Case::track
        QString name;                                                 // only for analysis and edit

        static Role recording() { return {Case::recording, {}, {}}; }
        static Role trackOf(RecordedTrack::Kind kind) { return {Case::track, kind, {}}; }
        static Role transcript() { return {Case::transcript, {}, {}}; }
        static Role analysis(QString name) { return {Case::analysis, {}, std::move(name)}; }
        static Role edit(QString name) { return {Case::edit, {}, std::move(name)}; }

        // "recording", "track:microphone", "transcript", "analysis:<name>", "edit:<name>".
        QString rawValue() const;
        // Exact and case-sensitive. A name holding "/", NUL or a line break is refused:
        // such a name could never be part of a file name in the recordings folder.
        static std::optional<Role> fromRaw(const QString& raw);
        // Whether a companion name could be part of a file name beside the recording.
        static bool isSafeName(const QString& name);

        bool operator==(const Role& other) const;
    };

    static constexpr char kIDAttribute[] = "com.northwick.parleyminder.recording-id";
    static constexpr char kRoleAttribute[] = "com.northwick.parleyminder.role";
    static constexpr char kTaggedTitleAttribute[] = "com.northwick.parleyminder.tagged-title";

    QUuid id;
    Role role;

    bool operator==(const RecordingIdentity&) const = default;

    // The id as written: upper case, without braces.
    QString idText() const;

    // Absent when the file has no complete, valid identity.
    static std::optional<RecordingIdentity> read(const QString& path);
    // True when both attributes were written; the role is left alone when the id fails.
    static bool write(const RecordingIdentity& identity, const QString& path);

    // One attribute as UTF-8 text: absent when missing, empty, unreadable or not UTF-8.
    static std::optional<QString> attribute(const QString& name, const QString& path);
    static bool setAttribute(const QString& name, const QString& text, const QString& path);
};

size_t qHash(const RecordingIdentity::Role& role, size_t seed = 0);

} // namespace pm
