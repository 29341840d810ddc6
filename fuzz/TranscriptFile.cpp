// A transcript text file's bytes: read as a transcript and written back, it reads back as
// the same document, written the same. Files with line-break characters other than line
// feeds don't: those inside a segment's text are written as spaces, and a carriage return
// ending a header line joins the line feed written after it. Nor do negative or huge
// starts, which are written clamped. Whatever the file, the text written has one line per
// header line, segment and footer, and the empty lines that separate them. Read in three
// pieces cut anywhere, the text gives the same document, and the part told after each piece
// is how the document begins.

#include "Foundation/Trimming.h"
#include "FuzzCheck.h"
#include "Transcription/Transcript.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using pm::Transcript;
using pm::fuzz::check;

bool hasOtherLineBreaks(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != u'\n' && pm::Trimming::isLineBreak(c); });
}

// Starts are written in whole seconds from 0 up to a bound far beyond any recording.
bool hasStartsWrittenAsRead(const Transcript& document)
{
    return std::all_of(document.segments.begin(), document.segments.end(), [](const Transcript::Segment& segment) {
        return !segment.start || (*segment.start >= 0 && *segment.start < 9.0e15);
    });
}

// The text added to a reader cut at a third and at two thirds.
void checkReadInPieces(const QString& text, const Transcript& document)
{
    Transcript::Reader reader;
    qsizetype from = 0;
    for (const qsizetype cut : {text.size() / 3, text.size() * 2 / 3, text.size()}) {
        reader.add(QStringView(text).sliced(from, cut - from));
        from = cut;
        if (const std::optional<Transcript> part = reader.part()) {
            check(part->header == document.header && !part->footer && !part->paragraphs,
                  "a part has the document's header and nothing of its end");
            check(part->segments.size() <= document.segments.size()
                      && part->segments == document.segments.first(part->segments.size()),
                  "a part's segments begin the document's");
        }
    }
    check(reader.finish() == document, "a text read in pieces gives the same document");
}

qsizetype lineCount(const Transcript& document)
{
    const qsizetype segments = document.segments.size();
    const qsizetype gaps = document.paragraphs && segments > 0 ? segments - 1 : 0;
    const qsizetype footer = document.footer ? (segments > 0 ? 2 : 1) : 0;
    return document.header.size() + 1 + segments + gaps + footer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Transcript document = Transcript::parse(text);
    checkReadInPieces(text, document);
    const QString written = document.render();
    const Transcript reread = Transcript::parse(written);
    if (!hasOtherLineBreaks(text) && hasStartsWrittenAsRead(document)) {
        check(reread == document, "a transcript reads back as the document written");
        check(reread.render() == written, "writing a transcript read back gives the same text");
    }
    check(written.count(u'\n') == lineCount(document), "each part of a transcript is written on one line");

    // Readers of the header cope with whatever it holds.
    for (const auto& attendee : document.attendees())
        check(!attendee.name.isEmpty() || attendee.email.has_value(), "an attendee has a name or an address");
    check(document.speakers().size() <= document.segments.size(), "every speaker labels a segment");
    document.editItems();
    return 0;
}
