/*
 * Checks the edited copies that Transcript::applying() makes from a TranscriptEdit: a part of the
 * call, some of the speakers, cleaned or shortened texts, joined turns and other forms of time.
 * The source is left as it is, and the copy's header ends in an "Edited:" note that lists what was
 * done; editItems() returns the entries of that note. Most tests therefore compare the segments
 * and the note together. The last one runs the work under a cancelled token.
 */
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Support/QtPrinters.h"
#include "TranscriptLine.h"

#include <gtest/gtest.h>

using namespace pm;
using test::line;

namespace {

using Segment = Transcript::Segment;
using Times = TranscriptEdit::Times;

// The header already ends in a note of an earlier edit, so every test built on this also shows
// that an old note does not stay beside a new one.
Transcript source(QList<Segment> segments)
{
    return Transcript{{"2026-09-26 14.03 Call", "Transcribed with x", "Edited: old note"}, std::move(segments),
                      Transcript::signature(), false};
}

const QTimeZone kUTC(0);
// The offset is given in seconds: 7200 is +02:00.
const QTimeZone kPlusTwo(7200);

Transcript apply(const Transcript& t, const TranscriptEdit& edit, std::optional<QDateTime> start = std::nullopt,
                 const QTimeZone& zone = kUTC)
{
    return t.applying(edit, start, zone);
}

QList<QString> texts(const Transcript& t)
{
    QList<QString> result;
    for (const Segment& s : t.segments)
        result.append(s.text);
    return result;
}

} // namespace

TEST(TranscriptEdit, DefaultKeepsSegmentsAndDropsTheOldNote)
{
    const Transcript t = source({line(1, "A", "x"), line({}, {}, "y")});
    const Transcript copy = apply(t, TranscriptEdit{});
    EXPECT_EQ(copy.segments, t.segments);
    // An edit that changes nothing writes no note of its own, but the old one still goes.
    EXPECT_EQ(copy.header, (QList<QString>{"2026-09-26 14.03 Call", "Transcribed with x"}));
    EXPECT_EQ(copy.footer, t.footer);
    EXPECT_FALSE(copy.paragraphs);

    TranscriptEdit edit;
    edit.paragraphs = true;
    // The inner copy notes that the timestamps are gone, and the outer edit replaces that note
    // instead of adding to it. That leaves the two fixed header lines and one note, 3 in all.
    const Transcript twice = apply(apply(t, TranscriptEdit{.times = Times::none}), edit);
    EXPECT_EQ(twice.header.back(), QStringLiteral("Edited: paragraphs"));
    EXPECT_EQ(twice.header.size(), 3);
}

TEST(TranscriptEdit, PartOfTheCall)
{
    const Transcript t = source({line({}, {}, "first untimed"), line(10, {}, "at 10"), line({}, {}, "between kept"),
                                 line(70, {}, "at 70"), line({}, {}, "between kept and dropped"), line(71, {}, "at 71"),
                                 line({}, {}, "after dropped")});
    TranscriptEdit edit;
    // Both ends belong to the range: the line at 70 s stays and the one at 71 s goes.
    edit.range = std::pair(10.0, 70.0);
    const Transcript copy = apply(t, edit);
    // A line without a time goes with its timed neighbours and stays only if those it has are
    // kept. "between kept and dropped" stands between 70 and 71 s and is lost, while the first
    // line has just the kept one at 10 s.
    EXPECT_EQ(texts(copy), (QList<QString>{"first untimed", "at 10", "between kept", "at 70"}));
    EXPECT_EQ(copy.editItems(), QList<QString>{QStringLiteral("00:00:10\u201300:01:10")});

    // Without a single timed line there is nothing to cut by or to convert, so both options leave
    // the lines alone and stay out of the note.
    const Transcript untimed = source({line({}, "A", "x")});
    edit.times = Times::clock;
    const Transcript same = apply(untimed, edit, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(same.segments, untimed.segments);
    EXPECT_TRUE(same.editItems().isEmpty());
    EXPECT_EQ(Transcript::segmentsWithin({line({}, {}, "alone")}, 0, 1).size(), 1);
}

TEST(TranscriptEdit, SpeakersKeptDroppedOrShortened)
{
    const QString eleven = QStringLiteral("One two three four five six seven eight nine ten, eleven");
    const Transcript three = source({line(1, "Speaker 1", "a"), line(2, "Speaker 2", eleven), line(3, "Speaker 3", "c"), line(4, {}, "none")});
    TranscriptEdit edit;
    edit.keptSpeakers = QList<QString>{"Speaker 1"};
    EXPECT_EQ(apply(three, edit).editItems(), QList<QString>{"Speaker 1 only"});
    // A line without a speaker belongs to nobody who could be left out, so it stays whatever the
    // choice.
    EXPECT_EQ(texts(apply(three, edit)), (QList<QString>{"a", "none"}));

    // "Nobody" is not in the transcript and is ignored. With two of three speakers kept, the note
    // names the one left out, which is shorter.
    edit.keptSpeakers = QList<QString>{"Speaker 2", "Speaker 1", "Nobody"};
    edit.shortenOthers = true;
    const Transcript shortened = apply(three, edit);
    EXPECT_EQ(shortened.editItems(), (QList<QString>{"without Speaker 3", "others shortened"}));
    EXPECT_EQ(texts(shortened), (QList<QString>{"a", eleven, "c", "none"}));

    const Transcript four = source({line(1, "Speaker 1", "a"), line(2, "Speaker 2", eleven), line(3, "Speaker 3", "c"), line(4, "Speaker 4", "d")});
    // With as many kept as left out, the note names the kept ones.
    edit.keptSpeakers = QList<QString>{"Speaker 1", "Speaker 3"};
    const Transcript half = apply(four, edit);
    EXPECT_EQ(half.editItems().first(), QStringLiteral("Speaker 1 and Speaker 3 only"));
    // Others are cut to ten words instead of dropped; the comma after "ten" gives way to the
    // ellipsis.
    EXPECT_EQ(half.segments[1].text, QStringLiteral("One two three four five six seven eight nine ten\u2026"));

    edit = TranscriptEdit{};
    edit.keptSpeakers = QList<QString>{"Nobody"};
    const Transcript none = apply(three, edit);
    // If no kept name occurs, there is none to put before "only", so the note lists everyone who
    // was left out.
    EXPECT_EQ(none.editItems(), QList<QString>{"without Speaker 1, Speaker 2 and Speaker 3"});
    EXPECT_EQ(texts(none), QList<QString>{"none"});
}

TEST(TranscriptEdit, Shortening)
{
    EXPECT_EQ(Transcript::shortened("a b c d e f g h i j k", 10), QStringLiteral("a b c d e f g h i j\u2026"));
    // Commas, semicolons and dashes at the cut are removed, but a question or exclamation mark
    // belongs to the sentence and stays.
    EXPECT_EQ(Transcript::shortened("a b c d e f g h i j;,\u2014 k", 10), QStringLiteral("a b c d e f g h i j\u2026"));
    EXPECT_EQ(Transcript::shortened("a b c d e f g h i Really?! k", 10), QStringLiteral("a b c d e f g h i Really?!\u2026"));
    // A text within the limit is returned untouched, its odd spacing included.
    EXPECT_EQ(Transcript::shortened("  a  b  ", 10), QStringLiteral("  a  b  "));
}

TEST(TranscriptEdit, FillerAndDoubledWords)
{
    // A line with no words left is dropped, be it "Uh." or "...". Fillers have to go before
    // doubled words are looked for, or an "uh" between two equal words would hide them from each
    // other.
    const Transcript t = source({line(1, "A", "Uh."), line(2, "A", "..."), line(3, "B", "So uh the the plan")});
    TranscriptEdit edit;
    edit.fillerWords = true;
    edit.doubledWords = true;
    const Transcript copy = apply(t, edit);
    EXPECT_EQ(texts(copy), QList<QString>{"So the plan"});
    EXPECT_EQ(copy.editItems(), (QList<QString>{"without filler words", "without doubled words"}));
}

TEST(TranscriptEdit, JoinedTurns)
{
    const Transcript t = source({line({}, "A", "zero"), line(12, "A", "one"), line(20, "A", ""), line(30, "A", "three"),
                                 line(40, {}, "aside"), line(50, "A", "four"), line(60, "B", "five")});
    TranscriptEdit edit;
    edit.joinTurns = true;
    // The turns are joined by speaker before the names are taken away; otherwise "four" by A and
    // "five" by B could no longer be told apart.
    edit.speakerNames = false;
    const Transcript copy = apply(t, edit);
    // A joined turn takes the first time found in it, 12, as "zero" has none, and the empty text
    // adds no extra space. The unlabelled aside ends A's turn, so "four" starts a new line.
    EXPECT_EQ(copy.segments, (QList<Segment>{line(12, {}, "zero one three"), line(40, {}, "aside"), line(50, {}, "four"), line(60, {}, "five")}));
    EXPECT_EQ(copy.editItems(), (QList<QString>{"without speaker names", "turns joined"}));
    // With no speakers there are neither names to remove nor turns to join, so nothing is noted.
    EXPECT_TRUE(apply(source({line(1, {}, "x")}), edit).editItems().isEmpty());
}

TEST(TranscriptEdit, ClockTimes)
{
    const Transcript t = source({line(3, "A", "x"), line(3420, "B", "y")});
    const QDateTime start(QDate(2026, 9, 26), QTime(12, 3), Qt::UTC);
    // 12:03 UTC is 14:03 at +02:00. The line at 3 s shows 14:03:03, and 3420 s, which is 57
    // minutes, gives 15:00:00.
    const Transcript copy = apply(t, TranscriptEdit{.times = Times::clock}, start, kPlusTwo);
    EXPECT_EQ(copy.editItems(), QList<QString>{"clock times from 2026-09-26T14:03:00+02:00"});
    EXPECT_TRUE(copy.render().contains(QLatin1String("\n[14:03:03] A: x\n[15:00:00] B: y\n")));
    // Reading the rendered text back yields the offsets 3 and 3420 again, not the times of day.
    EXPECT_EQ(Transcript::parse(copy.render()).segments, t.segments);

    EXPECT_EQ(apply(t, TranscriptEdit{.times = Times::clock}, start, kUTC).editItems(), QList<QString>{"clock times from 2026-09-26T12:03:00Z"});
    EXPECT_EQ(apply(t, TranscriptEdit{.times = Times::clock}, start, QTimeZone(-(3 * 3600 + 30 * 60))).editItems(),
              QList<QString>{"clock times from 2026-09-26T08:33:00-03:30"});
    // Without a start there is no clock to count from: the copy shows offsets as before and the
    // note claims nothing.
    const Transcript noStart = apply(t, TranscriptEdit{.times = Times::clock});
    EXPECT_TRUE(noStart.editItems().isEmpty());
    EXPECT_TRUE(noStart.render().contains(QLatin1String("\n[00:00:03] A: x\n")));

    const Transcript night = source({line(0, {}, "a"), line(120, {}, "b")});
    const QString rendered = apply(night, TranscriptEdit{.times = Times::clock}, QDateTime(QDate(2026, 9, 26), QTime(23, 59, 30), Qt::UTC)).render();
    // 120 s after 23:59:30 the clock has passed midnight and starts again at 00; no date is shown.
    EXPECT_TRUE(rendered.contains(QLatin1String("\n[23:59:30] a\n[00:01:30] b\n")));
}

TEST(TranscriptEdit, AllOptionsNoteInOrder)
{
    const Transcript t = source({line(1, "Speaker 1", "Um, hi"), line(2, "Speaker 2", "yes yes"), line(3, "Speaker 3", "x")});
    TranscriptEdit edit;
    edit.times = Times::none;
    edit.speakerNames = false;
    edit.keptSpeakers = QList<QString>{"Speaker 1"};
    edit.shortenOthers = true;
    edit.range = std::pair(0.0, 100.0);
    edit.fillerWords = true;
    edit.doubledWords = true;
    edit.joinTurns = true;
    edit.paragraphs = true;
    const Transcript copy = apply(t, edit);
    // The order of the entries is fixed and does not follow the order in which the options are set
    // above. Shortening and joining are listed even though no text here exceeds ten words and no
    // speaker has two lines in a row.
    EXPECT_EQ(copy.editNote(), QStringLiteral("Edited: without timestamps \u00B7 without speaker names \u00B7 Speaker 1 only \u00B7 others shortened"
                                              " \u00B7 00:00:00\u201300:01:40 \u00B7 without filler words \u00B7 without doubled words"
                                              " \u00B7 turns joined \u00B7 paragraphs"));
    // Removing "Um," moves the capital to the next word, so "hi" becomes "Hi".
    EXPECT_EQ(copy.segments, (QList<Segment>{line({}, {}, "Hi"), line({}, {}, "yes"), line({}, {}, "x")}));
    EXPECT_TRUE(copy.paragraphs);
}

TEST(TranscriptEdit, EnglishLists)
{
    EXPECT_EQ(TranscriptEdit::list({}), QString());
    EXPECT_EQ(TranscriptEdit::list({"A"}), QStringLiteral("A"));
    EXPECT_EQ(TranscriptEdit::list({"A", "B"}), QStringLiteral("A and B"));
    EXPECT_EQ(TranscriptEdit::list({"A", "B", "C"}), QStringLiteral("A, B and C"));
}

namespace {

// A transcript of that many lines, two speakers taking turns.
Transcript turns(int lines)
{
    QList<Segment> segments;
    // Even lines are Ben's and odd ones Ana's, and the index is also the time in seconds.
    for (int at = 0; at < lines; ++at)
        segments.append(line(at, at % 2 ? "Ana" : "Ben", "Hello."));
    return source(std::move(segments));
}

} // namespace

// A copy made for a task that was cancelled is given up part way through a long transcript (its
// speakers alone are), and never through one of fewer lines than are passed between looks at
// the task.
TEST(TranscriptEdit, ACancelledCopyOfALongTranscriptIsGivenUp)
{
    std::stop_source cancelled;
    // The stop is requested before any work begins, so whether a call gives up depends only on how
    // many lines it passes before it looks at the token.
    cancelled.request_stop();
    const Cancellation::Scope scope(cancelled.get_token());
    const TranscriptEdit withoutAna{.keptSpeakers = QList<QString>{"Ben"}};
    const struct {
        int lines;
        bool givenUp;
    } cases[] = {{1024, false}, {1025, true}, {5000, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.lines);
        const Transcript transcript = turns(row.lines);
        // Turns the outcome into a bool: true if CancellationError was thrown, false if the call
        // came to its end. Any other exception is not caught here and fails the test.
        EXPECT_EQ(row.givenUp, [&] {
            try {
                transcript.speakers();
                return false;
            } catch (const CancellationError&) {
                return true;
            }
        }()) << "the speakers of a long transcript are worked out to the end for a cancelled task";
        EXPECT_EQ(row.givenUp, [&] {
            try {
                apply(transcript, withoutAna);
                return false;
            } catch (const CancellationError&) {
                return true;
            }
        }()) << "a copy of a long transcript is made to the end for a cancelled task";
    }
}
