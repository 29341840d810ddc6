#pragma once
// What a listing pass or the tagging changed on disk, handed to the library's owner:
// companion files renamed to follow their recording, or files given their identity tags.
// A plain value; made and handed over on the main thread.

#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"

namespace pm {

struct RecordingLibrary::LinksChange {
    enum class Kind { relinked, tagged };

    struct Failure {
        QString url;
        QString reason;
        bool operator==(const Failure&) const = default;
    };

    Kind kind = Kind::relinked;
    QList<RecordingFiles::Move> moves;   // relinked
    QStringList tagged;                  // tagged: in request order
    QString taggedNames;                 // tagged: their file names, one a line, in request order
    QList<Failure> failures;             // tagged: in request order

    static LinksChange relinked(QList<RecordingFiles::Move> moves) { return {Kind::relinked, std::move(moves), {}, {}, {}}; }
    static LinksChange taggedFiles(QStringList urls, QString names, QList<Failure> failures)
    {
        return {Kind::tagged, {}, std::move(urls), std::move(names), std::move(failures)};
    }
    bool operator==(const LinksChange&) const = default;
};

} // namespace pm
