#pragma once
// The reader of recording base names: the date and title written in a name, and whether a
// name is a kept track's and of which recordings. Owns the user's locale for reading dates
// written in its digits. A plain value used by one thread at a time.

#include "Recording/RecordedTrack.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

#include <QLocale>

namespace pm {

class RecordingName {
public:
    struct Reading {
        QString title;
        std::optional<QDateTime> date;
        bool operator==(const Reading&) const = default;
    };

    struct TrackName {
        RecordedTrack::Kind kind = RecordedTrack::Kind::microphone;
        QStringList recordingNames;   // one or two candidates, in order of preference
        bool operator==(const TrackName&) const = default;
    };

    static constexpr int kDatePrefixLength = 16;   // "yyyy-MM-dd HH.mm"

    RecordingName();

    // created: the file's creation date when known; it picks between two readings.
    Reading parse(const QString& baseName, const std::optional<QDateTime>& created = std::nullopt) const;

    static std::optional<TrackName> track(const QString& baseName);

    // "Microphone", "System Audio": English in every language, as in file names.
    static QString trackWord(RecordedTrack::Kind kind);

private:
    std::optional<QDateTime> readUserLocale(QStringView prefix) const;

    QLocale m_userLocale;
    bool m_userDigitsDiffer = false;
};

} // namespace pm
