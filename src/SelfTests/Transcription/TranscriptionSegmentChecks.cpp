/*
 * Feeds scripted words and texts to the aligner, the assembler and the segment builder, and
 * compares the pieces, lines and start times that come out. Alignment is a table of rows, each
 * with its own predicate, since some expect exact pieces and others only a property of them. The
 * segment cases go through the inherited assemble helper or, where a case needs odd input, through
 * a TranscriptAssembler built on the spot. No audio or transport is involved, so the expected
 * times follow from the scripted starts and the step between words.
 */
#include "SelfTests/Transcription/TranscriptionSegmentChecks.h"

#include "Transcription/SegmentBuilder.h"
#include "Transcription/TranscriptAssembler.h"
#include "Transcription/WordAligner.h"

namespace pm {

namespace {

// Cuts at each single space, so two spaces in a row would give an empty word.
QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(QLatin1Char(' '));
}

// A segment without a start shows up as -1, which can't be mistaken for one that starts at 0.
QList<double> starts(const QList<Transcript::Segment>& segments)
{
    QList<double> result;
    for (const Transcript::Segment& segment : segments)
        result.append(segment.start.value_or(-1));
    return result;
}

// Both ends are included: the stem "w" from 33 through 40 gives eight words, "w33" to "w40". The
// words carry no punctuation, so they hold no sentence end.
QString tokens(const QString& stem, int from, int through)
{
    QStringList result;
    for (int n = from; n <= through; ++n)
        result.append(stem + QString::number(n));
    return result.join(QLatin1Char(' '));
}

} // namespace

void TranscriptionSegmentChecks::checkAlignment()
{
    struct Row {
        QString text;
        QStringList words;
        QString what;
        // Takes the optional itself, so that a row can tell a refused alignment from an empty list
        // of pieces.
        std::function<bool(const std::optional<QStringList>&)> holds;
        // False in the rows that expect no alignment; their failure then shows an empty text
        // instead of pieces.
        bool showsPieces = true;
    };
    // A missing alignment also becomes an empty string, so the predicates test the optional before
    // they compare.
    const auto joined = [](const std::optional<QStringList>& pieces) { return pieces ? pieces->join(QString()) : QString(); };
    const QString greeting = QStringLiteral("Hello, world. How are you? I'm fine \u2014 thanks!");
    const QString stretch = QStringLiteral("Hello there. This sentence has no annotations at all, it is quite long indeed. "
                                           "How are you doing today, my friend?");
    // Exact rows expect one piece per word, in the order of the words, and joining the pieces must
    // give the text back. In the "$26M." row only "It" and "costs" are found, two of six words, so
    // the result must be no alignment at all. The longer sentence with the same amount finds nine
    // of thirteen and is aligned.
    const QList<Row> rows = {
        {greeting, split("Hello world How are you I'm fine thanks"), QStringLiteral("the pieces give the text back"),
         [&](const auto& p) { return p && joined(p) == greeting; }},
        {greeting, split("Hello world How are you I'm fine thanks"), QStringLiteral("punctuation goes with its word"),
         [](const auto& p) {
             return p == QStringList{QStringLiteral("Hello,"), QStringLiteral(" world."), QStringLiteral(" How"),
                                     QStringLiteral(" are"), QStringLiteral(" you?"), QStringLiteral(" I'm"),
                                     QStringLiteral(" fine"), QStringLiteral(" \u2014 thanks!")};
         }},
        {QStringLiteral("It costs $26M today, which is a lot for us."),
         split("It costs twenty six million dollars today which is a lot for us"),
         QStringLiteral("text written differently goes to the words it stands for"),
         [](const auto& p) {
             // "$26M" stands for four words. The first of them, "twenty", gets it whole, and
             // "six", "million" and "dollars" get empty pieces, so the list still has thirteen
             // entries for thirteen words.
             return p == QStringList{QStringLiteral("It"), QStringLiteral(" costs"), QStringLiteral(" $26M"), QString(),
                                     QString(), QString(), QStringLiteral(" today,"), QStringLiteral(" which"),
                                     QStringLiteral(" is"), QStringLiteral(" a"), QStringLiteral(" lot"),
                                     QStringLiteral(" for"), QStringLiteral(" us.")};
         }},
        {QStringLiteral("It costs $26M."), split("It costs twenty six million dollars"),
         QStringLiteral("no alignment when fewer than half of the words are found"),
         [](const auto& p) { return !p.has_value(); }, false},
        {stretch, split("Hello there How are you doing today my friend"),
         QStringLiteral("words are found again after a stretch of text they don't have"),
         [&](const auto& p) {
             // The size is tested before the two at() calls, as an index out of range isn't
             // allowed. "are" is word 3 and "friend" word 8, both beyond the unmatched sentence.
             // Which piece takes that sentence is left open; it only has to be there when the
             // pieces are joined.
             return p && joined(p) == stretch && p->size() >= 9 && p->at(3) == QLatin1String(" are")
                 && p->at(8) == QLatin1String(" friend?");
         }},
        {QStringLiteral("Hello world."), split("so Hello world"), QStringLiteral("a word missing from the text adds nothing"),
         [](const auto& p) { return p && p->join(QString()) == QLatin1String("Hello world.") && p->first().isEmpty(); }},
        {QStringLiteral("Completely different words here"), split("alpha beta gamma"),
         QStringLiteral("no alignment when the words aren't in the text"), [](const auto& p) { return !p.has_value(); },
         false},
        {QStringLiteral("Caf\u00E9 au lait, s'il vous pla\u00EEt."), split("cafe au lait s'il vous plait"),
         QStringLiteral("case and accents are ignored when matching"),
         [](const auto& p) {
             // The piece keeps the spelling of the text, accents and capital included, not that of
             // the word it was matched with.
             return p && p->join(QString()) == QStringLiteral("Caf\u00E9 au lait, s'il vous pla\u00EEt.")
                 && p->first() == QStringLiteral("Caf\u00E9");
         }},
        {QStringLiteral("\u4F60\u597D\u3002\u4E16\u754C\u5F88\u5927\u3002"),
         {QStringLiteral("\u4F60\u597D"), QStringLiteral("\u4E16\u754C"), QStringLiteral("\u5F88"), QStringLiteral("\u5927")},
         QStringLiteral("scripts without spaces"),
         [](const auto& p) {
             // The text has no spaces to cut at, so the boundaries come from the words alone. Each
             // full stop goes with the word before it.
             return p == QStringList{QStringLiteral("\u4F60\u597D\u3002"), QStringLiteral("\u4E16\u754C"),
                                     QStringLiteral("\u5F88"), QStringLiteral("\u5927\u3002")};
         }},
    };
    for (const Row& row : rows) {
        const std::optional<QStringList> pieces = WordAligner::pieces(row.text, row.words);
        check(row.holds(pieces), row.what, [&] { return row.showsPieces ? quoted(pieces.value_or(QStringList())) : QString(); });
    }

    // The assembler's own removal of the tags, on a plain answer cut into its paragraphs.
    SliceTranscription tagged;
    // Two ways of writing a label, with a colon and in brackets. Only the text is filled in,
    // without words, so each line comes back as one piece.
    tagged.text = QStringLiteral("spk_1: Hello there.\n[spk_2] Hi!");
    QStringList placed;
    for (const PlacedWord& word : TranscriptAssembler::place(tagged, 0))
        placed.append(word.piece);
    check(placed == QStringList{QStringLiteral("Hello there."), QStringLiteral("Hi!")},
           QStringLiteral("speaker labels in the text are removed"), [&] { return quoted(placed); });
}

void TranscriptionSegmentChecks::checkSegments()
{
    const QString spk1 = QStringLiteral("spk_1");
    const QString spk2 = QStringLiteral("spk_2");

    // The label spk_2 is heard first and so becomes Speaker 1, whatever its number. Its first two
    // utterances merge into one line that keeps the earlier start, and 6.2 s is shown as 00:00:06.
    const QStringList turns = lines(assemble({{spk2, 1.0, QStringLiteral("Hi there.")},
                                              {spk2, 3.0, QStringLiteral("How are you?")},
                                              {spk1, 6.2, QStringLiteral("Fine, thanks.")},
                                              {spk2, 9.0, QStringLiteral("Great.")}},
                                             true, kWordStep));
    check(turns == QStringList{QStringLiteral("[00:00:01] Speaker 1: Hi there. How are you?"),
                                QStringLiteral("[00:00:06] Speaker 2: Fine, thanks."),
                                QStringLiteral("[00:00:09] Speaker 1: Great.")},
           QStringLiteral("one line per turn, speakers named in order of appearance"), [&] { return quoted(turns); });

    SliceTranscription unlabeled = ScriptedSpeech::transcription({{spk1, 0, QStringLiteral("One two three four.")}}, 0, true, kWordStep);
    // Takes the label from "three", which has labelled words of the same speaker on both sides.
    // Were the gap taken for a change of speaker, there would be more than one segment.
    unlabeled.words[2].speaker.reset();
    const TranscriptAssembler timed{true, true, 10, std::nullopt};
    check(timed.assemble({{{0, 10, 0}, unlabeled}}).segments.size() == 1,
           QStringLiteral("a word without a label stays in its turn"));

    QList<Utterance> sentences;
    // Seven sentences start at 0, 20, and so on to 120 s. The one starting at 60 s is the first to
    // end after a minute, so the next segment opens at 80 s. What is left from there is too short
    // for another cut.
    for (int i = 0; i <= 6; ++i)
        sentences.append({spk1, 20.0 * i, QStringLiteral("This is sentence number %1.").arg(i)});
    const QList<double> minuteStarts = starts(assemble(sentences, true, kWordStep));
    check(minuteStarts == QList<double>{0, 80}, QStringLiteral("a turn is cut at the first sentence end after a minute"),
           [&] { return numbers(minuteStarts); });

    // With one word per second, word n starts at n - 1 s. A second segment at 122 s therefore
    // opens with "word123", and the first holds 122 words. The size is tested before the second
    // start is read.
    const QList<double> longStarts = starts(assemble({{spk1, 0, tokens(QStringLiteral("word"), 1, 150)}}, true, 1));
    check(longStarts.size() == 2 && longStarts[1] == 122, QStringLiteral("a turn without sentence ends is cut after 2 minutes"),
           [&] { return numbers(longStarts); });

    // One word per second again: "One." at 2 s, "Two three." from 3 s, "Four five six?" from 5 s.
    // The forty words from 10 s have no sentence end, so time alone cuts them: "w32" starts at 41
    // s and is the last of its line, "w33" opens the next at 42 s.
    const QStringList plainLines = lines(assemble({{std::nullopt, 2, QStringLiteral("One. Two three. Four five six?")},
                                                   {std::nullopt, 10, tokens(QStringLiteral("w"), 1, 40)}},
                                                  false, 1));
    check(plainLines == QStringList{QStringLiteral("[00:00:02] One."), QStringLiteral("[00:00:03] Two three."),
                                     QStringLiteral("[00:00:05] Four five six?"),
                                     QStringLiteral("[00:00:10] ") + tokens(QStringLiteral("w"), 1, 32),
                                     QStringLiteral("[00:00:42] ") + tokens(QStringLiteral("w"), 33, 40)},
           QStringLiteral("without diarization: a line per sentence, cut after 30 s"), [&] { return quoted(plainLines); });

    SliceTranscription paragraphs;
    // Has a blank line, a single line feed and a double space. The first two each end a paragraph,
    // while the double space shrinks to one.
    paragraphs.text = QStringLiteral("First paragraph.\n\nSecond one,\nthird  one.");
    const TranscriptAssembler untimed{false, false, 0, std::nullopt};
    const QList<Transcript::Segment> paragraphSegments = untimed.assemble({{{0, 60, 0}, paragraphs}}).segments;
    const QList<Transcript::Segment> expectedParagraphs{{std::nullopt, std::nullopt, QStringLiteral("First paragraph.")},
                                                        {std::nullopt, std::nullopt, QStringLiteral("Second one,")},
                                                        {std::nullopt, std::nullopt, QStringLiteral("third one.")}};
    check(paragraphSegments == expectedParagraphs, QStringLiteral("without annotations: a line per paragraph"),
           [&] { return quoted(lines(paragraphSegments)); });

    QStringList numbered;
    // Nine sentences of 26 characters, 31 of 27 and 39 spaces between them make 1110 characters,
    // so at least two paragraphs are needed to stay within 600.
    for (int n = 1; n <= 40; ++n)
        numbered.append(QStringLiteral("Sentence number %1 is here.").arg(n));
    const QString longLine = numbered.join(QLatin1Char(' '));
    const QStringList cut = SegmentBuilder::paragraphs(longLine);
    const bool shortEnough = std::all_of(cut.begin(), cut.end(), [](const QString& p) { return p.size() <= 600; });
    // Joining with single spaces must restore the line exactly, which shows that a cut drops just
    // the space it falls on and loses no words.
    check(cut.size() >= 2 && shortEnough && cut.join(QLatin1Char(' ')) == longLine,
           QStringLiteral("a very long paragraph is cut at sentence ends"), [&] {
               QList<double> lengths;
               for (const QString& paragraph : cut)
                   lengths.append(double(paragraph.size()));
               return numbers(lengths);
           });

    // The pieces come from slices 0 and 1 and have no space at their edges, so the one between
    // "one" and "two" has to be added. The line feed inside the first piece must turn into a space
    // as well.
    const QList<PlacedWord> pair{{QStringLiteral("a"), QStringLiteral("Line\none"), std::nullopt, std::nullopt, std::nullopt, 0, false},
                                 {QStringLiteral("b"), QStringLiteral("two"), std::nullopt, std::nullopt, std::nullopt, 1, false}};
    const std::optional<Transcript::Segment> joined = SegmentBuilder::segment(pair);
    check(joined && joined->text == QLatin1String("Line one two"),
           QStringLiteral("segment text is a single line, slices joined with a space"),
           [&] { return joined ? joined->text : QString(); });
}

} // namespace pm
