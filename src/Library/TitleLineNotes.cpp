/*
 * Keeps both names of a rename in one attribute value, as UTF-8 with a NUL between them. noted()
 * writes it ahead of the change and removes it afterwards; when that removal never ran, settle()
 * reads the value back, retitles the file and clears the note.
 */
#include "Library/TitleLineNotes.h"

#include "Library/MovedPaths.h"
#include "Platform/Xattr.h"

namespace pm::TitleLineNotes {

namespace {

// No file name holds a NUL: it parts the two names.
constexpr char kSeparator = '\0';

struct Note {
    QString from;
    QString to;
};

QString attributeName()
{
    return QString::fromLatin1(kAttribute);
}

std::optional<Note> read(const QString& path)
{
    const std::optional<QByteArray> value = Xattr::get(path, attributeName());
    if (!value)
        return std::nullopt;
    const qsizetype separator = value->indexOf(kSeparator);
    // A value without the separator gives two empty names instead of no note: settle() then
    // rewrites nothing but still removes the attribute.
    if (separator < 0)
        return Note{};
    return Note{QString::fromUtf8(value->left(separator)), QString::fromUtf8(value->mid(separator + 1))};
}

} // namespace

QStringList titled(const RecordingLibrary::Item& item)
{
    QStringList texts;
    if (item.hasTranscript())
        texts.append(item.transcriptURL());
    for (const RecordingLibrary::Edit& edit : item.edits)
        texts.append(edit.url);
    return texts;
}

void write(const QStringList& paths, const QString& from, const QString& to)
{
    const QByteArray value = from.toUtf8() + kSeparator + to.toUtf8();
    for (const QString& path : paths)
        (void)Xattr::set(path, attributeName(), value);
}

void remove(const QStringList& paths)
{
    for (const QString& path : paths)
        (void)Xattr::remove(path, attributeName());
}

std::optional<FileRevision> settle(const QString& path, const QString& name)
{
    const std::optional<Note> note = read(path);
    if (!note)
        return std::nullopt;
    std::optional<FileRevision> revision;
    // The stop may have come before or after the rewrite, so either name can stand in the first
    // line. With a note from A to B and a recording now called B, just A is tried; if it is called
    // C by now, A and then B, until one gives a revision.
    for (const QString& old : {note->from, note->to}) {
        if (!revision && !old.isEmpty() && old != name)
            revision = RecordingFiles::retitleTranscript(path, old, name);
    }
    // Last, so that a stop during the rewrite leaves the note for another attempt.
    remove({path});
    return revision;
}

QList<FileRevision> settle(const QList<RecordingLibrary::Item>& items)
{
    QList<FileRevision> revisions;
    for (const RecordingLibrary::Item& item : items) {
        for (const QString& text : titled(item)) {
            if (std::optional<FileRevision> revision = settle(text, item.baseName()))
                revisions.append(*std::move(revision));
        }
    }
    return revisions;
}

void noted(const QStringList& titled, const QString& from, const QString& to,
           const QList<RecordingFiles::Move>& moves, const std::function<void()>& change)
{
    write(titled, from, to);
    try {
        change();
    } catch (...) {
        remove(titled);
        throw;
    }
    const MovedPaths moved(moves);
    QStringList now;
    for (const QString& path : titled)
        now.append(moved.of(path));
    remove(now);
}

} // namespace pm::TitleLineNotes
