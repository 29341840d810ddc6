/*
 * Checks find and replace on plain strings first and then on a small transcript. Each case
 * compares the new text, the number of replacements or both with values written out by hand, since
 * a right text with a wrong count is a failure too. The cases share no changing state, so their
 * order affects nothing but the order of the output. The results are formatted by the two
 * written() overloads for the failure details.
 */
#include "SelfTests/Synthetic/TextReplacementChecks.h"

#include "SelfTests/Synthetic/CheckTexts.h"
#include "SelfTests/Frame/Checks.h"
#include "Transcription/TextReplacement.h"

namespace pm::TextReplacementChecks {

namespace {

using TextResult = TextReplacement::TextResult;
using TranscriptResult = TextReplacement::TranscriptResult;

QString written(const TextResult& result)
{
    return QStringLiteral("(%1, %2)").arg(CheckTexts::quoted(result.text)).arg(result.count);
}

// The whole rendered transcript is shown, so a change in the header or footer can be seen as well.
QString written(const TranscriptResult& result)
{
    return QStringLiteral("(%1, %2)").arg(CheckTexts::quoted(result.transcript.render())).arg(result.count);
}

// Decodes the expected text as UTF-8 and wants both the text and the count to match.
bool gives(const TextResult& result, const char* text, int count)
{
    return result.text == QString::fromUtf8(text) && result.count == count;
}

// A speaker whose label is the start of another's: "Speaker 1" must not find "Speaker 12".
Transcript twoSpeakers()
{
    return {{QStringLiteral("Call with Speaker 1"), QStringLiteral("Transcribed with x")},
            {{0.0, QStringLiteral("Speaker 1"), QStringLiteral("Hello Speaker 1.")},
             {2.0, QStringLiteral("Speaker 12"), QStringLiteral("Hi, Speaker 12 here.")}},
            Transcript::signature(),
            false};
}

void checkTexts(const SelfTest::Checks& checks)
{
    // Holds "ana" three ways: as a capitalized word, inside "Banana" and as a lower-case word. The
    // three cases below differ just in which of them they reach.
    const QString names = QStringLiteral("Ana met Banana and ana.");
    const QString ana = QStringLiteral("Ana");
    const QString anna = QStringLiteral("Anna");
    // The arguments are the text to find, its replacement, the text searched, whether to find
    // whole words only and whether to match case.
    const TextResult whole = TextReplacement::replacing(ana, anna, names, true, false);
    checks.check(gives(whole, "Anna met Banana and Anna.", 2), QStringLiteral("whole words, ignoring case"), [&] { return written(whole); });
    // "Banana" holds "ana" twice, overlapping at its second and fourth letters. Only the first is
    // replaced, giving "BAnnana", so the count is 3 and not 4.
    const TextResult within = TextReplacement::replacing(ana, anna, names, false, false);
    checks.check(gives(within, "Anna met BAnnana and Anna.", 3), QStringLiteral("within words too"), [&] { return written(within); });
    const TextResult matched = TextReplacement::replacing(ana, anna, names, true, true);
    checks.check(gives(matched, "Anna met Banana and ana.", 1), QStringLiteral("matching case"), [&] { return written(matched); });

    const QString cafe = QStringLiteral("Le caf\u00E9");
    checks.check(TextReplacement::replacing(QStringLiteral("cafe"), QStringLiteral("bar"), cafe, true, false).count == 0
                      && TextReplacement::replacing(QStringLiteral("Caf\u00E9"), QStringLiteral("Bar"), cafe, true, false).text
                             == QStringLiteral("Le Bar"),
                  QStringLiteral("accents count as typed, case doesn't"));

    // "$1" and "\0" are the usual ways to refer to a captured group in a replacement. They have to
    // come out as plain characters.
    checks.check(TextReplacement::replacing(QStringLiteral("x"), QStringLiteral("$1 \\0"), QStringLiteral("a x b"), true, false).text
                      == QStringLiteral("a $1 \\0 b"),
                  QStringLiteral("the replacement is taken as written"));

    // "Dr." ends in a full stop, so no word boundary may be required after it. Requiring one would
    // miss "Dr. Lee", where the stop is followed by a space, and the count would be 1 instead of
    // 2.
    const TextResult doctors =
        TextReplacement::replacing(QStringLiteral("Dr."), QStringLiteral("Doctor"), QStringLiteral("Dr. Lee and Dr.Lee"), true, false);
    // An empty search text could match at every position; it has to give back the text unchanged
    // with a count of 0.
    const TextResult nothing = TextReplacement::replacing(QString(), QStringLiteral("y"), QStringLiteral("abc"), true, false);
    checks.check(doctors.count == 2 && gives(nothing, "abc", 0),
                  QStringLiteral("a word boundary only where the text found begins or ends with a word; nothing to find, nothing found"));

    checks.check(TextReplacement::replacing(QStringLiteral("J\u00E9r\u00F4me"), QStringLiteral("H\u00E9l\u00E8ne"),
                                             QStringLiteral("J\u00C9R\u00D4ME, j\u00E9r\u00F4me"), true, false)
                          .text
                      == QStringLiteral("H\u00E9l\u00E8ne, H\u00E9l\u00E8ne"),
                  QStringLiteral("letters beyond ASCII"));
}

void checkTranscripts(const SelfTest::Checks& checks)
{
    const Transcript call = twoSpeakers();
    // The count of 2 is one speaker name and one line of speech. The colon is dropped from the
    // name, because in the file it separates the name from the text, but is kept in what was said.
    const TranscriptResult renamed = TextReplacement::replacing(QStringLiteral("Speaker 1"), QStringLiteral("Anna: CEO"), call, true, false);
    const QList<Transcript::Segment>& segments = renamed.transcript.segments;
    // The size is tested before the two segments are indexed.
    checks.check(renamed.count == 2 && segments.size() >= 2 && segments[0].speaker == QStringLiteral("Anna CEO")
                      && segments[0].text == QStringLiteral("Hello Anna: CEO.") && segments[1] == call.segments[1]
                      && renamed.transcript.header == call.header && renamed.transcript.footer == Transcript::signature(),
                  QStringLiteral("in a transcript: names (cleaned) and what was said, not the header or the footer"),
                  [&] { return written(renamed); });
    checks.check(Transcript::parse(renamed.transcript.render()) == renamed.transcript, QStringLiteral("and it stays readable"));

    // "Speaker 12" is both a name and part of that line's text, hence 2. A name that is blank
    // after cleaning becomes no name, not an empty one.
    const TranscriptResult unnamed = TextReplacement::replacing(QStringLiteral("Speaker 12"), QStringLiteral(" "), call, true, false);
    checks.check(unnamed.count == 2 && unnamed.transcript.segments.size() >= 2 && !unnamed.transcript.segments[1].speaker,
                  QStringLiteral("a name replaced by nothing leaves the line without one"));

    const QString text = call.render();
    const Transcript parsed = Transcript::parse(text);
    const TranscriptResult nobody = TextReplacement::replacing(QStringLiteral("nobody"), QStringLiteral("x"), parsed, true, false);
    // The original text is used unless something was replaced, so an untouched file isn't even
    // rendered again.
    const QString fileText = nobody.count > 0 ? nobody.transcript.render() : text;
    const QString with = QStringLiteral("with");
    const QString x = QStringLiteral("x");
    // The rendered text has "with" twice in the header and not in the speech, so the third match
    // comes from the footer. Searching the same content as a transcript finds none of them.
    checks.check(nobody.count == 0 && fileText == text && TextReplacement::replacing(with, x, parsed, true, false).count == 0
                      && TextReplacement::replacing(with, x, text, true, false).count == 3,
                  QStringLiteral("a file without the text is left as it was; a transcript's header isn't searched, an answer's whole text is"));
}

} // namespace

int checkTextReplacement()
{
    const SelfTest::Checks checks(SelfTest::SuiteRun::listing(QStringLiteral("text replacement")));
    checkTexts(checks);
    checkTranscripts(checks);
    return checks.suiteRun().finish(SelfTest::Summary::counted(QStringLiteral("Text replacement")));
}

} // namespace pm::TextReplacementChecks
