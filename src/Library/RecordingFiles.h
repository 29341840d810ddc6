#pragma once
// The one place where a recording's files change names or leave the recordings folder at
// the user's request: rename plans, name checks, all-or-nothing moves, the Trash and the
// transcript's title line. Stateless; called on the main thread.

#include "Core/FileRevision.h"
#include "Foundation/AppErrorWithCases.h"
#include "Library/RecordingLibrary.h"

#include <functional>

namespace pm {

class RecordingFiles {
public:
    struct Move {
        QString from;
        QString to;
        bool operator==(const Move&) const = default;
        Move reversed() const { return {to, from}; }
    };

    struct Renaming {
        QList<Move> moves;   // only the files whose path changes, in the order of allFiles()
        RecordingLibrary::Item renamed;
        bool operator==(const Renaming&) const = default;
    };

    // Why a name can't be used; the message is the localized description.
    class NameProblem : public AppErrorWithCases {
    public:
        enum class Case { taken, empty, separator, hidden, trackName, tooLong };

        explicit NameProblem(Case kind, QString fileName = {}) : m_kind(kind), m_fileName(std::move(fileName)) {}
        Case kind() const { return m_kind; }
        const QString& fileName() const { return m_fileName; }   // only for taken
        QString localizedDescription() const override;
        bool operator==(const NameProblem& other) const
        {
            return m_kind == other.m_kind && (m_kind != Case::taken || m_fileName == other.m_fileName);
        }

    private:
        const char* caseName() const override;

        Case m_kind;
        QString m_fileName;
    };

    // Takes a file's path, gives its path in the Trash; throws on failure.
    using TrashFunction = std::function<QString(const QString& path)>;

    static constexpr int kMaximumFileNameBytes = 255;

    // The folder's listed recording with this main file; absent when there is none.
    static std::optional<RecordingLibrary::Item> item(const QString& url);

    // Touches no file; throws NameProblem.
    static Renaming renaming(const RecordingLibrary::Item& item, const QString& title);
    static QString name(const RecordingLibrary::Item& item, const QString& retitled);
    static std::optional<NameProblem> problem(const QString& title, const QString& name);

    // All or nothing: when a move fails, the moves done are undone (the last first) and the
    // failure is thrown. A file that leaves a Trash loses its Trash info once all moves are done.
    static void apply(const QList<Move>& moves);

    // One move per file, into the Trash, in order; when a file can't go, the files already
    // trashed are put back and the failure is thrown. A file that can't come back stays in
    // the Trash and its move is added to `stranded`, when given.
    static QList<Move> trash(const QStringList& urls, const TrashFunction& trashFunction = systemTrash,
                             QList<Move>* stranded = nullptr);
    static QString systemTrash(const QString& path);

    // Which text files' title lines a rename rewrites.
    enum class TitleLines { transcript, transcriptAndEdits };
    struct Renamed {
        RecordingLibrary::Item item;   // the plan's, with the dates of the rewritten files
        QList<FileRevision> revisions;
    };
    // The files of a rename: the plan's moves, then the title lines that read the old base
    // name, noted meanwhile so that the next listing finishes a rename cut short. Throws the
    // failed move's error; every file is then as it was.
    static Renamed rename(const RecordingLibrary::Item& item, const Renaming& plan, TitleLines lines);

    // Rewrites the first line when it is the old title; absent when nothing was written.
    static std::optional<FileRevision> retitleTranscript(const QString& url, const QString& oldTitle,
                                                         const QString& newTitle);
};

} // namespace pm
