// A rename's files: moves and title lines, noted while they change.

#include "Library/RecordingFiles.h"

#include "Library/TitleLineNotes.h"
#include "Platform/FileDates.h"

namespace pm {

RecordingFiles::Renamed RecordingFiles::rename(const RecordingLibrary::Item& item, const Renaming& plan,
                                               TitleLines lines)
{
    const QString oldName = item.baseName();
    const QString newName = plan.renamed.baseName();
    Renamed result{plan.renamed, {}};
    QStringList titled = TitleLineNotes::titled(item);
    if (lines == TitleLines::transcript)
        titled = item.hasTranscript() ? QStringList{item.transcriptURL()} : QStringList{};
    TitleLineNotes::noted(titled, oldName, newName, plan.moves, [&] {
        apply(plan.moves);
        // Only now that every file has its new name: a failed move changes no title line.
        if (item.hasTranscript()) {
            if (auto revision = retitleTranscript(result.item.transcriptURL(), oldName, newName)) {
                result.revisions.append(*revision);
                result.item.transcriptModified = FileDates::modificationDate(revision->url);
            }
        }
        if (lines == TitleLines::transcript)
            return;
        for (RecordingLibrary::Edit& edit : result.item.edits) {
            if (auto revision = retitleTranscript(edit.url, oldName, newName)) {
                result.revisions.append(*revision);
                edit.modified = FileDates::modificationDate(edit.url);
            }
        }
    });
    return result;
}

} // namespace pm
