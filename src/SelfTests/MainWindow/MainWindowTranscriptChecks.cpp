// "Transcripts" and "Transcript text": the detail model loading transcripts off the main
// thread, and the text the transcript view builds from a parsed transcript.

#include "SelfTests/MainWindow/MainWindowTranscriptChecks.h"

#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/Transcript/TranscriptLines.h"
#include "MainWindow/Transcript/TranscriptTextStyles.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/Transcript.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QDeadlineTimer>
#include <QUrl>

namespace pm {

namespace {

using TranscriptState = RecordingDetailModel::TranscriptState;

// The check's description spells this number out as "6,000-line", so the two have to change
// together.
constexpr int kLongLines = 6000;

// Describes a state for failure messages: counts for a loaded transcript, the quoted message for a
// failed one.
QString stateText(const TranscriptState& state)
{
    switch (state.kind) {
    case TranscriptState::Kind::loading: return QStringLiteral("loading");
    case TranscriptState::Kind::loaded:
        return QStringLiteral("loaded(%1 header lines, %2 segments)")
            .arg(state.transcript.header.size())
            .arg(state.transcript.segments.size());
    case TranscriptState::Kind::missing: return QStringLiteral("missing");
    case TranscriptState::Kind::failed: return QStringLiteral("failed(%1)").arg(CheckTexts::quoted(state.message));
    }
    // Reached only if kind holds none of the four values. The switch has no default, so compilers
    // that check enum switches can point out a new kind.
    return {};
}

// Builds a transcript with a known number of segments and speakers, which the loading check
// compares with what the model reports.
QString longTranscript()
{
    // The title and the empty line come before the first time stamp, so they belong to the header
    // and don't add to the segment count.
    QStringList lines{QStringLiteral("Long meeting"), QString()};
    for (int line = 0; line < kLongLines; ++line) {
        const int seconds = int(1.5 * line);
        // The speaker number cycles from 1 to 4 with the line number, which is why the loading
        // check expects four speakers.
        lines.append(QStringLiteral("[%1:%2:%3] Speaker %4: Line %5 of a long meeting.")
                         .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                         .arg(line % 4 + 1)
                         .arg(line));
    }
    return lines.join(u'\n') + u'\n';
}

// The transcript's text as the view shows it, every line ended by a line feed.
TranscriptLines shownLines(const Transcript& transcript)
{
    TranscriptLines lines(transcript);
    // Building works against a deadline. One that never expires lets the whole text be laid out
    // before the checks read it.
    lines.build(QDeadlineTimer(QDeadlineTimer::Forever));
    return lines;
}

// The look of the character at the location, as the view draws it.
std::optional<TranscriptLines::Part> partAt(const TranscriptLines& lines, qsizetype location)
{
    // A span's offsets count from the start of its row, so the location is made relative to the
    // row first. The first span ending beyond it wins, which relies on spans being in order; past
    // the last span there is no part.
    const qsizetype row = lines.rowAt(location);
    for (const TranscriptLines::Span& span : lines.row(row).spans) {
        if (location - lines.rowStart(row) < span.from + span.length)
            return span.part;
    }
    return std::nullopt;
}

} // namespace

// One model goes through all the loads, so each step also shows that nothing is left over from the
// one before. The expected load count of 2 depends on this order.
void MainWindowTranscriptChecks::checkTranscriptLoading(const QString& folder)
{
    SelfTest::print(QStringLiteral("\nTranscripts"));
    RecordingDetailModel model;

    load(model, folder + u'/' + meet() + QStringLiteral(".txt"));
    const TranscriptState& state = model.transcript();
    check(state.isLoaded() && state.transcript.segments.size() == 3
               && model.speakers() == QList<QString>{QStringLiteral("Speaker 1"), QStringLiteral("Speaker 2")},
           QStringLiteral("a transcript is read with its speakers"), [&] { return stateText(model.transcript()); });
    check(model.transcript().isLoaded() && model.transcript().transcript.header.size() == 2, QStringLiteral("and its header"));

    load(model, folder + QStringLiteral("/2026-09-25 09.30 Zoom.txt"));
    // A missing file is a state of its own, not a failure. The previous transcript's speakers must
    // be gone, and the attempt still counts as a load.
    check(model.transcript().kind == TranscriptState::Kind::missing && model.speakers().isEmpty() && model.loadCount() == 2,
           QStringLiteral("a recording without transcript"));

    // The bytes 0xFF and 0xFE never occur in UTF-8, so decoding has to fail. They are written as
    // raw bytes because encoding a string would give valid text.
    TextFiles::writeBytesAtomically(root() + QStringLiteral("/invalid.txt"), QByteArray("\xFF\xFE\xFD", 3));
    load(model, root() + QStringLiteral("/invalid.txt"));
    const QString unreadable = QStringLiteral("a transcript that isn't UTF-8 shows why it can't be read");
    // In any other state the message says nothing useful, so the failure reports the state itself.
    // Otherwise only the start of the message is compared, leaving the reason after it free to
    // vary.
    if (model.transcript().kind != TranscriptState::Kind::failed) {
        fail(unreadable + QStringLiteral(" \u2014 ") + stateText(model.transcript()));
    } else {
        check(model.transcript().message.startsWith(QStringLiteral("Couldn't read the transcript")), unreadable);
    }

    writeText(QStringLiteral("long.txt"), longTranscript(), folder);
    QElapsedTimer timer;
    // Started after the file is written, so the two-second limit covers the load alone.
    timer.start();
    load(model, folder + QStringLiteral("/long.txt"));
    const double seconds = double(timer.elapsed()) / 1000;
    check(model.transcript().isLoaded() && model.transcript().transcript.segments.size() == kLongLines
               && model.speakers().size() == 4 && seconds < 2,
           QStringLiteral("a 6,000-line transcript loads off the main thread"),
           [&] { return QString::asprintf("%.2f s", seconds); });
}

// Works on the parsed sample directly, without a model or a file. The text and ranges taken first
// are the reference for the footer, link and playback checks that follow.
void MainWindowTranscriptChecks::checkTranscriptText()
{
    SelfTest::print(QStringLiteral("\nTranscript text"));
    const Transcript parsed = Transcript::parse(transcript());
    const TranscriptLines shown = shownLines(parsed);
    const QList<RecordingTranscriptView::SegmentRange> ranges = shown.segments();
    const QString text = shown.text(0, shown.length());

    const QString lines = meet()
        + QStringLiteral("\nTranscribed with gemini-3.5-transcribe \u00B7 1 min\n"
                         "\n"
                         "00:00:00\tSpeaker 1: Hello everyone, thanks for joining.\n"
                         "00:00:01\tSpeaker 2: Hi!\n"
                         "00:00:01\tSpeaker 1: Let's start.\n");
    check(text == lines, QStringLiteral("the header, then a line per segment: time, tab, speaker, text"),
           [&] { return CheckTexts::quoted(text); });

    // Set only when there are exactly three ranges. The check below tests it first, so ranges[0]
    // to ranges[2] are never read from a shorter list.
    const auto second = ranges.size() == 3 ? std::optional(ranges[1]) : std::nullopt;
    // A segment's range includes its closing line feed: this one covers 24 characters.
    check(second && text.mid(second->location, second->length) == QStringLiteral("00:00:01\tSpeaker 2: Hi!\n")
               && ranges[0].start == 0.0 && ranges[1].start == 1.0 && ranges[2].start == 1.0,
           QStringLiteral("each segment's paragraph is known, for the line being played"));

    // A copy gets the footer, so the parsed transcript stays without one for the style check
    // further down.
    Transcript signed_ = parsed;
    signed_.footer = Transcript::signature();
    const TranscriptLines signedLines = shownLines(signed_);
    const QList<RecordingTranscriptView::SegmentRange> signedRanges = signedLines.segments();
    const QString signedText = signedLines.text(0, signedLines.length());
    // The text already ends in a line feed, so the extra one leaves an empty line before the
    // footer. Equal ranges show that the footer neither moves a segment nor lengthens the last
    // one.
    check(signedText == text + u'\n' + Transcript::signature() + u'\n' && signedRanges == ranges,
           QStringLiteral("the footer after the last segment, as the file has it, and no segment of its own"),
           [&] { return CheckTexts::quoted(signedText); });

    // Both keep these values if the second segment wasn't found, so the checks below fail instead
    // of reading a missing range.
    std::optional<double> linked;
    bool bold = false;
    if (second) {
        using Part = TranscriptLines::Part;
        // A time's characters are its segment's link, as the view opens them.
        if (partAt(shown, second->location + 1) == Part::time && second->start)
            linked = RecordingTranscriptView::time(RecordingTranscriptView::link(*second->start));
        // Offsets 0 to 7 are the time, 8 is the tab and 9 the "S" of "Speaker", so 10 is inside
        // the speaker's name. Weights heavier than bold pass too.
        bold = partAt(shown, second->location + 10) == Part::speaker
            && TranscriptTextStyles(parsed, shown.isTimed()).format(Part::speaker).fontWeight() >= QFont::Bold;
    }
    check(linked == 1.0 && !RecordingTranscriptView::time(QUrl(QStringLiteral("https://example.com/"))),
           QStringLiteral("a time is a link that plays from there, other links aren't"));
    check(bold, QStringLiteral("the speaker is bold"));

    // The segments start at 0, 1 and 1. At 0.5 the first is playing; at 1.2 the last two have both
    // started and the later one, index 2, wins; before 0 there is none.
    check(RecordingTranscriptView::segment(0.5, ranges) == 0 && RecordingTranscriptView::segment(1.2, ranges) == 2
               && !RecordingTranscriptView::segment(-1.0, ranges),
           QStringLiteral("the line played is the last one started"));

    // Ranges come in text order, not word order: "everyone" at 6, "café" at 22, "everyone" again
    // at 28. The accented letter counts as one character, and the empty word must add no range.
    const QList<RecordingTranscriptView::Range> found = RecordingTranscriptView::matches(
        {QStringLiteral("EVERYONE"), QStringLiteral("cafe"), QString()}, QStringLiteral("Hello everyone at the caf\u00E9, everyone."));
    const QList<RecordingTranscriptView::Range> expected{{6, 8}, {22, 4}, {28, 8}};
    check(found == expected, QStringLiteral("the words searched for are found ignoring case and accents, in order"), [&] {
        QStringList items;
        for (const RecordingTranscriptView::Range& range : found)
            items.append(QStringLiteral("(%1, %2)").arg(range.location).arg(range.length));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    });
}

} // namespace pm
