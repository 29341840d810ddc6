/*
 * Checks how answers for slices of a recording become one transcript. place() turns an answer into
 * PlacedWords, assemble() shifts them to the time of the recording, drops what overlapping slices
 * repeat, links their speakers and builds the lines. With an OwnVoice set, labelingOwnVoice()
 * compares speech with the microphone's activity and gives the user's words a name, which
 * namingSpeakers() must then be told to keep while it numbers the others. The tests run these
 * steps singly and through assemble(), and compare lines written as "start speaker: text".
 */
#include "Transcription/TranscriptAssembler.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Takes a length instead of an end: timedWord("Hi!", 3) runs from 3 to 3.5 s.
TranscribedWord timedWord(const QString& text, double start, double length = 0.5, std::optional<QString> speaker = {})
{
    return TranscribedWord{text, std::move(speaker), start, start + length};
}

// Words of one second each, "w<second>", from `from` up to but excluding `to`.
QList<PlacedWord> spoken(const std::optional<QString>& speaker, int from, int to, int part = 0)
{
    QList<PlacedWord> words;
    // For t = 3 the key is "w3" and the piece " w3.": the key is bare, while the piece carries the
    // leading space and the punctuation that go into the line.
    for (int t = from; t < to; ++t)
        words.append(PlacedWord{u"w%1"_qs.arg(t), u" w%1."_qs.arg(t), double(t), t + 1.0, speaker, part, false});
    return words;
}

OwnVoice voice(const QString& name, QList<MicrophoneActivity::Interval> intervals)
{
    return OwnVoice{name, MicrophoneActivity(intervals)};
}

// The distinct speakers in order of first appearance, "-" standing for words without one. A
// speaker who returns later is not listed again, so a test that cares about later words must look
// at them directly.
QStringList speakersOf(const QList<PlacedWord>& words)
{
    QStringList out;
    for (const PlacedWord& w : words)
        out.append(w.speaker.value_or(u"-"_qs));
    out.removeDuplicates();
    return out;
}

// One string per segment, such as "18 Speaker 1: Good morning everyone."; a missing start or
// speaker leaves out its part along with the separator.
QStringList linesOf(const QList<Transcript::Segment>& segments)
{
    QStringList out;
    for (const auto& s : segments)
        out.append((s.start ? QString::number(*s.start) + u' ' : QString()) + (s.speaker ? *s.speaker + QStringLiteral(": ") : QString()) + s.text);
    return out;
}

} // namespace

TEST(TranscriptAssemblerPlace, RemovesSpeakerTagsAndAlignsWords)
{
    SliceTranscription answer;
    // The tags are in the text but not in the words, so they have to go before the words can be
    // found in it.
    answer.text = u"spk_1: Hello there.\n[spk_2] Hi!"_qs;
    answer.words = {timedWord(u"Hello"_qs, 1), timedWord(u"there."_qs, 2, 0.5, u"spk_1"_qs), timedWord(u"Hi!"_qs, 3, 0.5, u"spk_2"_qs),
                    TranscribedWord{u"bye"_qs, {}, {}, {}}};
    const auto placed = TranscriptAssembler::place(answer, 4);
    ASSERT_EQ(placed.size(), 4);
    // The key is in lower case and has no punctuation; the 4 is the part number passed to place().
    EXPECT_EQ(placed[0], (PlacedWord{u"hello"_qs, u"Hello"_qs, 1.0, 1.5, u"spk_1"_qs, 4, false})); // first label of the answer
    EXPECT_EQ(placed[1].piece, u" there.");
    // A piece begins with the white space before its word, so the line break between the two turns
    // survives in the second one.
    EXPECT_EQ(placed[2].piece, u"\nHi!");
    EXPECT_EQ(placed[3].speaker, u"spk_2"_qs); // the nearest earlier label
    // "bye" does not occur in the text, so it adds nothing to the line, but it keeps its place and
    // its key.
    EXPECT_EQ(placed[3].piece, u"");
    EXPECT_EQ(placed[3].key, u"bye");
}

TEST(TranscriptAssemblerPlace, FallsBackToWordTextsPassagesAndParagraphs)
{
    SliceTranscription unaligned;
    // None of the words occurs in this text, so the pieces are made from the words themselves,
    // each with a space in front.
    unaligned.text = u"Something else entirely"_qs;
    unaligned.words = {timedWord(u"one"_qs, 0), timedWord(u"two"_qs, 1)};
    const auto words = TranscriptAssembler::place(unaligned, 0);
    EXPECT_EQ(words[0].piece, u" one");
    EXPECT_EQ(words[1].piece, u" two");

    SliceTranscription passages;
    passages.text = u"ignored"_qs;
    // The blank passage is dropped before labels are filled in. The second passage therefore takes
    // "B", the first label left, and not "A"; the "spk_0:" in its text is removed without becoming
    // its speaker.
    passages.segments = {TranscribedSegment{u" \n"_qs, u"A"_qs, 0, 1}, TranscribedSegment{u"spk_0: First part"_qs, {}, 1, 4},
                         TranscribedSegment{u"Second"_qs, u"B"_qs, 4, 6}};
    const auto placedPassages = TranscriptAssembler::place(passages, 1);
    ASSERT_EQ(placedPassages.size(), 2);
    EXPECT_EQ(placedPassages[0], (PlacedWord{QString(), u" First part"_qs, 1.0, 4.0, u"B"_qs, 1, false}));
    EXPECT_EQ(placedPassages[1].speaker, u"B"_qs);

    SliceTranscription plain;
    plain.text = u"First paragraph.\n\nSecond one,\nthird  one."_qs;
    // A list of nothing but blank passages counts as none, so the text is split at its line breaks
    // instead. The empty line yields no entry, and the two spaces inside "third  one." stay.
    plain.segments = {TranscribedSegment{u"  "_qs, {}, {}, {}}};
    const auto paragraphs = TranscriptAssembler::place(plain, 2);
    ASSERT_EQ(paragraphs.size(), 3);
    // Paragraphs have no key, times or speaker, and unlike words and passages they have the last
    // flag set.
    EXPECT_EQ(paragraphs[2], (PlacedWord{QString(), u"third  one."_qs, {}, {}, {}, 2, true}));

    plain.text = u" \n "_qs;
    EXPECT_TRUE(TranscriptAssembler::place(plain, 0).isEmpty());
}

TEST(TranscriptAssembler, AssemblesOverlappingSlicesIntoLinkedSpeakerLines)
{
    // Slice 1 starts at 30 s, its audio at 20 s: its answer's times count from 20 s.
    SliceTranscription first;
    first.text = u"Good morning everyone. Thanks for joining, let's start with the budget."_qs;
    const QStringList firstWords = first.text.split(u' ');
    // The words start at 18 to 28 s, one a second, so the last five, "let's" to "budget.", fall
    // into the 10 s that slice 1 hears too.
    for (qsizetype i = 0; i < firstWords.size(); ++i)
        first.words.append(timedWord(firstWords[i], 18 + i, 0.8, i < 3 ? u"spk_0"_qs : u"spk_1"_qs));
    SliceTranscription second;
    second.text = u"let's start with the budget. Sure, numbers first."_qs;
    const QStringList secondWords = second.text.split(u' ');
    // Shifted by 20 s, "let's" at 4 s lands on 24 s, just where slice 0 has it. The labels differ
    // on purpose: the voice called spk_1 in slice 0 is spk_0 here.
    for (qsizetype i = 0; i < secondWords.size(); ++i)
        second.words.append(timedWord(secondWords[i], 4 + i, 0.8, i < 5 ? u"spk_0"_qs : u"spk_1"_qs));

    const TranscriptAssembler assembler{true, true, 10, std::nullopt};
    const auto result = assembler.assemble({{AudioSlice{0, 30, 0}, first}, {AudioSlice{30, 60, 20}, second}});
    ASSERT_TRUE(result.linking.has_value());
    // The first number is the count of words matched across the boundary, here the five shared
    // ones.
    EXPECT_EQ(result.linking->boundaries, (QList<SpeakerLinker::Report::Boundary>{{5, 1, 1}}));
    // The matched words tie spk_0 of slice 1 to Speaker 2. Its spk_1 has no counterpart in the
    // overlap, so it becomes Speaker 3 although slice 0 uses that label as well.
    EXPECT_EQ(linesOf(result.segments),
              (QStringList{"18 Speaker 1: Good morning everyone.", "21 Speaker 2: Thanks for joining, let's start with the budget.",
                           "29 Speaker 3: Sure, numbers first."}));
    EXPECT_FALSE(result.ownVoice.has_value());
}

TEST(TranscriptAssembler, JoinsOnlyOverlappingTimedSlices)
{
    SliceTranscription answer;
    answer.text = u"Hello again."_qs;
    answer.words = {timedWord(u"Hello"_qs, 1, 0.5, u"spk_0"_qs), timedWord(u"again."_qs, 2, 0.5, u"spk_0"_qs)};
    // The second slice's audio starts where the first one ends, so there is nothing to match, and
    // its words come at 31 and 32 s.
    const QList<TranscriptAssembler::Part> two{{AudioSlice{0, 30, 0}, answer}, {AudioSlice{30, 60, 30}, answer}};

    const TranscriptAssembler concatenating{true, false, 0, std::nullopt};
    const auto concatenated = concatenating.assemble(two);
    EXPECT_FALSE(concatenated.linking.has_value());
    // Without linking, equal labels of different slices are taken for the same speaker, which is
    // why both answers run together into one line.
    EXPECT_EQ(linesOf(concatenated.segments), (QStringList{"1 Speaker 1: Hello again. Hello again."}));

    const TranscriptAssembler single{true, true, 10, std::nullopt};
    // A single part has no boundary, so no linking is reported even with joining switched on.
    EXPECT_FALSE(single.assemble({two[0]}).linking.has_value());

    const auto nothing = single.assemble({});
    EXPECT_TRUE(nothing.segments.isEmpty());
    EXPECT_FALSE(nothing.linking.has_value());
}

TEST(TranscriptAssembler, WithoutDiarizationDuplicatesGoAndNoLineHasASpeaker)
{
    SliceTranscription first;
    first.text = u"one two three"_qs;
    first.words = {timedWord(u"one"_qs, 20, 0.5, u"A"_qs), timedWord(u"two"_qs, 24, 0.5, u"A"_qs), timedWord(u"three"_qs, 28, 0.5, u"A"_qs)};
    SliceTranscription second;
    second.text = u"two three four."_qs;
    // At an offset of 20 s "two" and "three" fall on 24 and 28 s, the same times as in the first
    // slice, and are kept once.
    second.words = {timedWord(u"two"_qs, 4, 0.5, u"B"_qs), timedWord(u"three"_qs, 8, 0.5, u"B"_qs), timedWord(u"four."_qs, 12, 0.5, u"B"_qs)};
    const TranscriptAssembler assembler{false, true, 10, std::nullopt};
    const auto result = assembler.assemble({{AudioSlice{0, 30, 0}, first}, {AudioSlice{30, 60, 20}, second}});
    // The words still carry the labels A and B, but with the first flag off neither reaches a line
    // or splits one.
    EXPECT_EQ(linesOf(result.segments), (QStringList{"20 one two three four."}));
    EXPECT_EQ(result.linking->boundaries, (QList<SpeakerLinker::Report::Boundary>{{2, 0, 0}}));
}

TEST(TranscriptAssemblerOwnVoice, NoPartsReportNoActivityOrNoTimes)
{
    // An empty activity is reported as such. Once there is some, the lack of timed words becomes
    // the outcome.
    TranscriptAssembler assembler{true, true, 20, voice(u"Ada"_qs, {})};
    auto result = assembler.assemble({});
    EXPECT_EQ(result.ownVoice, (OwnVoiceReport{OwnVoiceReport::Outcome::noActivity(), u"Ada"_qs, 0}));
    assembler.ownVoice = voice(u"Ada"_qs, {{0, 10}});
    result = assembler.assemble({});
    EXPECT_EQ(result.ownVoice, (OwnVoiceReport{OwnVoiceReport::Outcome::noTimes(), u"Ada"_qs, 0}));
}

TEST(TranscriptAssemblerOwnVoice, TheSpeakerMostlyAtTheMicrophoneTakesTheName)
{
    SliceTranscription answer;
    answer.text = u"Hi, I am here. Welcome, glad to see you. Thanks for having me."_qs;
    const QStringList words = answer.text.split(u' ');
    // Words 0 to 3 and 9 to 12 belong to spk_1, just the seconds covered by the two activity
    // intervals below; spk_0 speaks only between them.
    for (qsizetype i = 0; i < words.size(); ++i)
        answer.words.append(timedWord(words[i], i, 1, i < 4 || i >= 9 ? u"spk_1"_qs : u"spk_0"_qs));
    // The name is tidied before use: the colon and the line break go, and runs of spaces become
    // one.
    const TranscriptAssembler assembler{true, false, 0, voice(u"  Ada:\n Lovelace "_qs, {{0, 4}, {9, 13}})};
    const auto result = assembler.assemble({{AudioSlice{0, 60, 0}, answer}});
    EXPECT_EQ(linesOf(result.segments),
              (QStringList{"0 Ada Lovelace: Hi, I am here.", "4 Speaker 1: Welcome, glad to see you.", "9 Ada Lovelace: Thanks for having me."}));
    // One of two speakers is the user. The final 2 counts the lines under that name, not its eight
    // words.
    EXPECT_EQ(result.ownVoice, (OwnVoiceReport{OwnVoiceReport::Outcome::speakers(1, 2), u"Ada Lovelace"_qs, 2}));
}

TEST(TranscriptAssemblerOwnVoice, ShareDecidesWhoIsTheUser)
{
    struct Case {
        double activityEnd; // A's ten seconds from 0 s; the activity covers [0, activityEnd)
        // Lies within B's ten seconds, 20 to 30 s, to test when a second speaker also counts as
        // the user.
        QList<MicrophoneActivity::Interval> extra;
        OwnVoiceReport::Outcome outcome;
        QStringList speakers;
    };
    // The best speaker needs a share of at least 0.6: 6 of A's 10 s suffice, 5.9 do not. A further
    // one needs 0.8, so 8 s of B's speech join and 7.9 s do not. When both are the user, C is the
    // only one left to number.
    const Case cases[] = {
        {5.9, {}, OwnVoiceReport::Outcome::noSpeakerMatched(3), {"Speaker 1", "Speaker 2", "Speaker 3"}},
        {6, {}, OwnVoiceReport::Outcome::speakers(1, 3), {"Me", "Speaker 1", "Speaker 2"}},
        {10, {{20, 28}}, OwnVoiceReport::Outcome::speakers(2, 3), {"Me", "Speaker 1"}}, // B's share 0.8 joins
        {10, {{20, 27.9}}, OwnVoiceReport::Outcome::speakers(1, 3), {"Me", "Speaker 1", "Speaker 2"}},
    };
    for (const Case& c : cases) {
        QList<MicrophoneActivity::Interval> intervals{{0, c.activityEnd}};
        intervals += c.extra;
        const QList<PlacedWord> words = spoken(u"A"_qs, 0, 10) + spoken(u"B"_qs, 20, 30) + spoken(u"C"_qs, 40, 50);
        const auto labeled = TranscriptAssembler::labelingOwnVoice(words, voice(QString(), intervals), true);
        EXPECT_EQ(labeled.report.outcome, c.outcome) << c.activityEnd;
        // An empty name falls back to "Me", which the report gives even if nobody matched.
        EXPECT_EQ(labeled.report.name, u"Me");
        EXPECT_EQ(speakersOf(TranscriptAssembler::namingSpeakers(labeled.words, labeled.names)), c.speakers) << c.activityEnd;
    }
}

TEST(TranscriptAssemblerOwnVoice, FewWordsOrShortSpeechIsNoCandidate)
{
    // 4 words spanning 2.9 s all within the activity: no candidate, so nobody is the user.
    QList<PlacedWord> words;
    for (int i = 0; i < 4; ++i)
        words.append(PlacedWord{u"w"_qs, u" w"_qs, i * 0.725, (i + 1) * 0.725, u"A"_qs, 0, false});
    words += spoken(u"B"_qs, 20, 30);
    // All of A's speech lies inside the activity, so it is the small amount that rules A out, not
    // the share. The report still counts A among the two speakers.
    auto labeled = TranscriptAssembler::labelingOwnVoice(words, voice(u"Ada"_qs, {{0, 3}}), true);
    EXPECT_EQ(labeled.report.outcome, OwnVoiceReport::Outcome::noSpeakerMatched(2));

    // 3.4 s of passages within the activity make the person, with fewer than 5 of them.
    const QList<PlacedWord> passages{PlacedWord{QString(), u" Long passage"_qs, 0, 3.4, u"A"_qs, 0, false},
                                     PlacedWord{QString(), u" Other"_qs, 10, 20, u"B"_qs, 0, false}};
    // A single passage may hold many words, so its length in seconds is enough to qualify A.
    labeled = TranscriptAssembler::labelingOwnVoice(passages, voice(u"Ada"_qs, {{0, 4}}), true);
    EXPECT_EQ(labeled.report.outcome, OwnVoiceReport::Outcome::speakers(1, 2));
    EXPECT_EQ(labeled.words[0].speaker, u"Ada"_qs);
}

TEST(TranscriptAssemblerOwnVoice, UnlinkedSlicesTallyEqualLabelsApart)
{
    // "spk_0" is the user in slice 0 and someone else in slice 1.
    const QList<PlacedWord> words = spoken(u"spk_0"_qs, 0, 10, 0) + spoken(u"spk_0"_qs, 60, 70, 1);
    // The last argument says whether equal labels of different parts mean one person. With false,
    // each part's spk_0 has its own share, 1 and 0, and only the words of part 0 are renamed.
    const auto apart = TranscriptAssembler::labelingOwnVoice(words, voice(u"Ada"_qs, {{0, 10}}), false);
    EXPECT_EQ(apart.report.outcome, OwnVoiceReport::Outcome::speakers(1, 2));
    EXPECT_EQ(speakersOf(apart.words), (QStringList{"Ada", "spk_0"}));

    // Taken as one speaker, spk_0 has 10 of 20 s inside, a share of 0.5, which is below 0.6.
    const auto together = TranscriptAssembler::labelingOwnVoice(words, voice(u"Ada"_qs, {{0, 10}}), true);
    EXPECT_EQ(together.report.outcome, OwnVoiceReport::Outcome::noSpeakerMatched(1)); // one speaker, half inside
    EXPECT_EQ(speakersOf(together.words), (QStringList{"spk_0"}));
}

TEST(TranscriptAssemblerOwnVoice, WithoutSpeakersEachWordIsLabelledByItsTime)
{
    SliceTranscription answer;
    // "Half." has 2 of its 4 s before the activity ends at 6 s, and exactly half is not enough.
    // "Untimed" follows the passage before it, and "Point.", with no end, is judged by its start
    // at 9 s.
    answer.segments = {TranscribedSegment{u"Mine."_qs, {}, 0, 4}, TranscribedSegment{u"Half."_qs, {}, 4, 8},
                       TranscribedSegment{u"Untimed"_qs, {}, {}, {}}, TranscribedSegment{u"Point."_qs, {}, 9, {}},
                       TranscribedSegment{u"Theirs."_qs, {}, 20, 30}};
    // Asked for speakers, none given: labelled by times like a transcription without them.
    const TranscriptAssembler assembler{true, false, 0, voice(QString(), {{0, 6}, {9, 9.5}})};
    const auto result = assembler.assemble({{AudioSlice{0, 60, 0}, answer}});
    EXPECT_EQ(linesOf(result.segments), (QStringList{"0 Me: Mine.", "4 Others: Half. Untimed", "9 Me: Point.", "20 Others: Theirs."}));
    EXPECT_EQ(result.ownVoice, (OwnVoiceReport{OwnVoiceReport::Outcome::times(), u"Me"_qs, 2}));
}

TEST(TranscriptAssemblerNaming, NumbersOtherSpeakersInOrderAroundKeptNames)
{
    QList<PlacedWord> words = spoken(u"spk_7"_qs, 0, 2) + spoken(u"Speaker 1"_qs, 2, 4) + spoken(u"spk_2"_qs, 4, 6);
    words.append(PlacedWord{QString(), u" x"_qs, 6.0, 7.0, std::nullopt, 0, false});
    words += spoken(u"spk_7"_qs, 7, 8);
    // With no names to keep, even a label that reads "Speaker 1" is renumbered by first appearance
    // and becomes Speaker 2. Words without a speaker stay so and use up no number.
    EXPECT_EQ(speakersOf(TranscriptAssembler::namingSpeakers(words, {})), (QStringList{"Speaker 1", "Speaker 2", "Speaker 3", "-"}));
    // A user named "Speaker 1" keeps the name; nobody else gets it.
    const auto named = TranscriptAssembler::namingSpeakers(words, {u"Speaker 1"_qs});
    EXPECT_EQ(speakersOf(named), (QStringList{"Speaker 2", "Speaker 1", "Speaker 3", "-"}));
    EXPECT_EQ(named.last().speaker, u"Speaker 2"_qs);
    // A kept name is skipped in the numbering even if no word bears it: the count goes 1, 3, 4.
    EXPECT_EQ(speakersOf(TranscriptAssembler::namingSpeakers(words, {u"Speaker 2"_qs})), (QStringList{"Speaker 1", "Speaker 3", "Speaker 4", "-"}));

    const QList<PlacedWord> three = spoken(u"B"_qs, 0, 10) + spoken(u"A"_qs, 20, 30) + spoken(u"C"_qs, 40, 50);
    // labelingOwnVoice() returns the names it gave, and handing them on is what keeps A as
    // "Speaker 1" while B, who speaks first, gets 2.
    const auto labeled = TranscriptAssembler::labelingOwnVoice(three, voice(u"Speaker 1"_qs, {{20, 30}}), true);
    EXPECT_EQ(speakersOf(TranscriptAssembler::namingSpeakers(labeled.words, labeled.names)),
              (QStringList{"Speaker 2", "Speaker 1", "Speaker 3"}));
}

TEST(TranscriptAssemblerNaming, FixedNamesStayEnglishInAnyLanguage)
{
    // Holds the default locale from before the change, so that it can be put back for the tests
    // that follow.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QList<PlacedWord> words = spoken(u"A"_qs, 0, 10) + spoken(u"B"_qs, 20, 30);
    const auto byTimes = TranscriptAssembler::labelingOwnVoice(spoken(std::nullopt, 0, 2) + spoken(std::nullopt, 20, 22),
                                                               voice(u" "_qs, {{0, 5}}), true);
    const auto bySpeaker = TranscriptAssembler::labelingOwnVoice(words, voice(QString(), {{0, 10}}), true);
    const QStringList timesNames = speakersOf(byTimes.words);
    const QStringList speakerNames = speakersOf(TranscriptAssembler::namingSpeakers(bySpeaker.words, bySpeaker.names));
    // The names are collected as plain strings above, so the locale can be restored before
    // anything is compared.
    QLocale::setDefault(previous);
    EXPECT_EQ(timesNames, (QStringList{"Me", "Others"}));
    EXPECT_EQ(speakerNames, (QStringList{"Me", "Speaker 1"}));
}
