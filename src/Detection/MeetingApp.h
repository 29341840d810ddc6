#pragma once
// The fixed catalogue of the call apps the application watches, in matching order, and
// which of them an audio process belongs to. Its ids are stored in the settings, so they
// never change. Constants and pure functions; any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

struct AudioProcessInfo;

struct MeetingApp {
    enum class Kind { native, browser };

    QString id;
    QString name;
    Kind kind = Kind::native;
    QStringList bundleIDs;       // bundle-id prefixes of its processes, as the Mac names them
    QStringList applicationIDs;  // prefixes of its PipeWire application.id or Flatpak id
    QStringList executables;     // exact file names of its executables
    QString callName;            // a call in this app, in English
    bool requiresPlayback = false;  // a call counts only while the app also plays audio

    static const QList<MeetingApp>& all();
    static std::optional<MeetingApp> app(const QString& id);
    // The first app, in table order, whose id prefixes start the process's own id or its
    // responsible app's id (case-sensitive, no dot boundary), or one of whose executables
    // is the file name of the process's executable.
    static std::optional<MeetingApp> app(const AudioProcessInfo& process);

    // Whether the file name of the executable at the path is one of the app's.
    bool hasExecutable(const QString& path) const;

    bool operator==(const MeetingApp&) const = default;
};

} // namespace pm
