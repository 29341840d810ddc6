#pragma once
// What a listing pass or the tagging changed on disk, handed to the library's owner:
// companion files renamed to follow their recording, or files given their identity tags; or
// names found to share one file, which are left as they are.
// A plain value; made and handed over on the main thread.

#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"

namespace pm {

struct RecordingLibrary::LinksChange {
    enum class Kind { relinked, tagged, shared };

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
    QList<QStringList> sharedNames;      // shared: the names of each file, as SharedFiles gives them

    static LinksChange relinked(QList<RecordingFiles::Move> moves) { return {Kind::relinked, std::move(moves), {}, {}, {}, {}}; }
    static LinksChange taggedFiles(QStringList urls, QString names, QList<Failure> failures)
    {
        return {Kind::tagged, {}, std::move(urls), std::move(names), std::move(failures), {}};
    }
    static LinksChange shared(QList<QStringList> names) { return {Kind::shared, {}, {}, {}, {}, std::move(names)}; }
    bool operator==(const LinksChange&) const = default;
};

} // namespace pm
