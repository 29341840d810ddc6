#pragma once
// The tags inside a recording's .m4a files: title, encoding tool, comment, date, and the
// recording's id, the file's role, the microphone activity and the attendees. Stateless
// operations; called off the main thread (one write per file at a time).

#include "Detection/CalendarEvent.h"
#include "Foundation/AppErrorWithCases.h"
#include "Recording/MicrophoneActivity.h"
#include "Recording/RecordingIdentity.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class RecordingTags {
public:
    using Attendee = CalendarEvent::Attendee;

    // The items' identifiers, key space and key; an item's box type is its key.
    static constexpr char idKey[] = "uiso/PMid";
    static constexpr char roleKey[] = "uiso/PMrl";
    static constexpr char activityKey[] = "uiso/PMma";
    static constexpr char attendeesKey[] = "uiso/PMat";
    static constexpr char titleKey[] = "itsk/\u00A9nam";
    static constexpr char encodingToolKey[] = "itsk/\u00A9too";
    static constexpr char commentKey[] = "itsk/\u00A9cmt";
    static constexpr char releaseDateKey[] = "itsk/\u00A9day";
    static constexpr char gaplessKey[] = "itlk/com.apple.iTunes.iTunSMPB";

    // The identifiers whose old items a write removes.
    static const QSet<QString>& replaced();

    class TagError : public AppErrorWithCases {
    public:
        enum class Kind { cantCopy, copyFailed };
        static TagError cantCopy() { return TagError(Kind::cantCopy, {}); }
        // reason: the system's description, or empty for "it stopped."
        static TagError copyFailed(QString reason) { return TagError(Kind::copyFailed, std::move(reason)); }

        Kind kind() const { return m_kind; }
        QString localizedDescription() const override;

    private:
        TagError(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) {}
        const char* caseName() const override;
        Kind m_kind;
        QString m_reason;
    };

    struct Reading {
        RecordingIdentity identity;
        std::optional<QString> title;
        bool operator==(const Reading&) const = default;
    };

    // Called with the finished temporary copy before it replaces the file; a throw there
    // fails the write like a failed copy would.
    using BeforeReplace = std::function<void(const QString& temporary)>;

    // Rewrites the .m4a file with its tags; an absent activity or an empty attendee list
    // carries over the file's own item. Throws TagError or FileError; on failure the file
    // is unchanged and no temporary copy is left.
    static void write(const RecordingIdentity& identity, const QString& recordingName, const QString& path,
                      const std::optional<MicrophoneActivity>& activity, const QList<Attendee>& attendees,
                      const BeforeReplace& beforeReplace = {});

    // Absent when the file carries no valid recording id. Never throws.
    static std::optional<Reading> read(const QString& path);
    static QList<Attendee> readAttendees(const QString& path);
    static std::optional<MicrophoneActivity> readActivity(const QString& path);

    // The recording name's title, with " - Microphone" or " - System Audio" for a track.
    static QString title(const RecordingIdentity& identity, const QString& recordingName);
    // The same from the title already read from the recording's name.
    static QString titleOf(const RecordingIdentity& identity, const QString& recordingTitle);

    static QByteArray encodeAttendees(const QList<Attendee>& attendees);
    static std::optional<QList<Attendee>> decodeAttendees(const QByteArray& data);
};

} // namespace pm
