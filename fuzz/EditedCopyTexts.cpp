// A recording's text file as Find and Replace, the edited copies and the subtitle export read
// it; the first line is the text searched for, the rest the file. Replacing a text by itself
// counts as many matches as searching, and changes nothing when case is matched; a transcript's header and footer
// never change; an edited copy never has more lines than its transcript; subtitles exist
// exactly when a line has a time, WebVTT ones say so first, and in both formats every timing
// line is a cue's, the starts never go back and every cue ends after it starts.

#include "FuzzCheck.h"
#include "Transcription/Subtitles.h"
#include "Transcription/TextReplacement.h"
#include "Transcription/TranscriptEdit.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cstdint>

namespace {

using namespace pm;
using pm::fuzz::check;

void checkReplacing(const QString& find, const QString& text, bool wholeWords, bool matchCase)
{
    const TextReplacement::TextResult counted = TextReplacement::replacing(find, {}, text, wholeWords, matchCase);
    const TextReplacement::TextResult same = TextReplacement::replacing(find, find, text, wholeWords, matchCase);
    check(same.count == counted.count, "a text replaced by itself counts as many matches as a search");
    // Without matching case a match may differ from the text searched for.
    if (matchCase)
        check(same.text == text, "a text replaced by itself stays as it was");

    const Transcript transcript = Transcript::parse(text);
    const TextReplacement::TranscriptResult gone
        = TextReplacement::replacing(find, {}, transcript, wholeWords, matchCase);
    check(gone.transcript.header == transcript.header && gone.transcript.footer == transcript.footer,
          "a transcript's header and footer are never replaced in");
    check(gone.transcript.segments.size() == transcript.segments.size(), "replacing keeps every line");
    if (gone.count == 0)
        check(gone.transcript == transcript, "a transcript without matches stays as it was");
}

void checkEdits(const Transcript& transcript)
{
    const QList<QString> speakers = transcript.speakers();
    QList<TranscriptEdit> edits(6);
    edits[0].times = TranscriptEdit::Times::none;
    edits[0].speakerNames = false;
    edits[1].fillerWords = true;
    edits[1].doubledWords = true;
    edits[2].keptSpeakers = speakers.mid(0, 1);
    edits[3].keptSpeakers = speakers.mid(0, 1);
    edits[3].shortenOthers = true;
    edits[4].range = std::pair{5.0, 60.0};
    edits[4].paragraphs = true;
    edits[5].times = TranscriptEdit::Times::clock;
    edits[5].joinTurns = true;
    const QDateTime start(QDate(2025, 3, 4), QTime(10, 30), QTimeZone::utc());
    for (const TranscriptEdit& edit : edits) {
        const Transcript copy = transcript.applying(edit, start, QTimeZone::utc());
        check(copy.segments.size() <= transcript.segments.size(), "an edited copy has no more lines than its transcript");
        copy.render();
    }
}

// The cues' times as a player reads them: every line holding "-->" is a timing line, and must be
// one, or a player takes cue text for a new cue.
void checkCueOrder(const QString& subtitles, SubtitleFormat format)
{
    static const QRegularExpression srtTiming(
        QStringLiteral(R"(^(\d\d+):(\d\d):(\d\d),(\d{3}) --> (\d\d+):(\d\d):(\d\d),(\d{3})$)"));
    static const QRegularExpression vttTiming(
        QStringLiteral(R"(^(\d\d+):(\d\d):(\d\d)\.(\d{3}) --> (\d\d+):(\d\d):(\d\d)\.(\d{3})$)"));
    const QRegularExpression& timing = format == SubtitleFormat::srt ? srtTiming : vttTiming;
    const auto milliseconds = [](const QRegularExpressionMatch& match, int first) {
        const qint64 minutes = match.captured(first).toLongLong() * 60 + match.captured(first + 1).toLongLong();
        return (minutes * 60 + match.captured(first + 2).toLongLong()) * 1000 + match.captured(first + 3).toLongLong();
    };
    qint64 previousStart = -1;
    for (const QString& line : subtitles.split(u'\n')) {
        if (!line.contains(QLatin1String("-->")))
            continue;
        const QRegularExpressionMatch match = timing.match(line);
        check(match.hasMatch(), "every line holding \"-->\" is a cue's timing line");
        const qint64 start = milliseconds(match, 1);
        check(start >= previousStart, "the cues' starts never go back");
        check(milliseconds(match, 5) > start, "every cue ends after it starts");
        previousStart = start;
    }
}

void checkSubtitles(const Transcript& transcript)
{
    const bool timed = Subtitles::cues(transcript).has_value();
    const std::optional<QString> srt = Subtitles::render(transcript, SubtitleFormat::srt, true);
    const std::optional<QString> vtt = Subtitles::render(transcript, SubtitleFormat::vtt, false);
    check(srt.has_value() == timed && vtt.has_value() == timed, "subtitles exist exactly for a timed transcript");
    if (vtt) {
        check(vtt->startsWith(QLatin1String("WEBVTT")), "WebVTT subtitles begin with their signature");
        checkCueOrder(*vtt, SubtitleFormat::vtt);
    }
    if (srt)
        checkCueOrder(*srt, SubtitleFormat::srt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString find = lineEnd < 0 ? input : input.left(lineEnd);
    const QString text = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);
    for (const bool wholeWords : {true, false}) {
        for (const bool matchCase : {true, false})
            checkReplacing(find, text, wholeWords, matchCase);
    }
    const Transcript transcript = Transcript::parse(text);
    checkEdits(transcript);
    checkSubtitles(transcript);
    return 0;
}
