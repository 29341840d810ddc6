/*
 * Moves, trashes and retitles a recording's files on disk. The two batch operations keep a list of
 * the moves done so far, and a failure walks that list backwards before the error goes on to the
 * caller. Retitling instead reports failure as an absent result, so a rename whose files have
 * moved carries on.
 */
#include "Library/RecordingFiles.h"

#include "Foundation/Trimming.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Platform/Trash.h"

#include <algorithm>

namespace pm {

namespace {

void moveBack(const QList<RecordingFiles::Move>& done)
{
    // Backwards, because a later move may have taken a name an earlier one freed: after b to c and
    // a to b, b must return to a before c can return to b.
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        try {
            Files::move(it->to, it->from);
        } catch (const AppError&) {
            // A file that can't go back stays under its new name.
        }
    }
}

// CR LF stays whole with what follows the break.
qsizetype firstLineBreak(const QString& text)
{
    const auto found = std::find_if(text.begin(), text.end(), Trimming::isLineBreak);
    return found - text.begin();
}

} // namespace

void RecordingFiles::apply(const QList<Move>& moves)
{
    QList<Move> done;
    for (const Move& move : moves) {
        try {
            Files::move(move.from, move.to);
        } catch (const AppError&) {
            // The failed move isn't in the list yet, and moveBack swallows its own errors, so the
            // caller gets the first failure.
            moveBack(done);
            throw;
        }
        done.append(move);
    }
    // Only once every file is in place: a rolled-back put-back leaves the Trash as it was.
    for (const Move& move : moves) {
        // If another file now has the old path, the info stays.
        if (!Trash::infoFile(move.from).isEmpty() && !Files::exists(move.from))
            Trash::forget(move.from);
    }
}

QList<RecordingFiles::Move> RecordingFiles::trash(const QStringList& urls, const TrashFunction& trashFunction,
                                                  QList<Move>* stranded)
{
    QList<Move> done;
    for (const QString& url : urls) {
        try {
            done.append({url, trashFunction(url)});
        } catch (...) {
            // Catches everything, since the trash function is the caller's and may throw any type.
            for (auto it = done.crbegin(); it != done.crend(); ++it) {
                try {
                    Trash::putBack(it->to, it->from);
                } catch (const AppError&) {
                    if (stranded)
                        stranded->append(*it);
                }
            }
            throw;
        }
    }
    return done;
}

QString RecordingFiles::systemTrash(const QString& path)
{
    return Trash::moveToTrash(path);
}

std::optional<FileRevision> RecordingFiles::retitleTranscript(const QString& url, const QString& oldTitle,
                                                              const QString& newTitle)
{
    const auto text = TextFiles::readUTF8(url);
    if (!text)
        return std::nullopt;
    const qsizetype lineBreak = firstLineBreak(*text);
    const QString firstLine = text->left(lineBreak);
    // Composed and decomposed accents count as equal.
    if (firstLine.normalized(QString::NormalizationForm_C) != oldTitle.normalized(QString::NormalizationForm_C))
        return std::nullopt;
    // The break stays in the kept part: "Old\r\nHi" becomes "New\r\nHi". Text without a break is
    // replaced whole.
    const QString after = newTitle + text->mid(lineBreak);
    try {
        FileRevision::write(after, url);
    } catch (const AppError&) {
        return std::nullopt;
    }
    return FileRevision{url, *text, after};
}

} // namespace pm
