/*
 * Renames the speakers of one transcript file three times, each time with a new model that must
 * read what the previous one saved. The rounds cover plain renaming, giving two speakers one name,
 * and swapping two names. After each save the file itself is read back, so the checks hold for
 * what is on disk and not only for the model's state.
 */
#include "SelfTests/Speakers/SpeakerNamingRenamingChecks.h"

#include "Foundation/DebugText.h"
#include "Platform/TextFiles.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

namespace pm {

namespace {

// Holds the cases a careless rename would damage: a colon within a sentence, a blank line, a line
// with neither time nor speaker, and a line of Speaker 3 whose text begins with "Speaker 1:".
QString original()
{
    return QStringLiteral("2026-09-26 14.03 Google Meet\n"
                          "Transcribed with gemini-3.5-transcribe \u00B7 1 min\n"
                          "\n"
                          "[00:00:00] Speaker 1: Hello everyone: thanks for joining.\n"
                          "[00:00:05] Speaker 2: Hi! Let me share my screen.\n"
                          "\n"
                          "A line without time or speaker\n"
                          "[00:00:12] Speaker 3: Speaker 1: is that you?\n"
                          "[00:00:20] Speaker 1: Yes, it's me.\n");
}

} // namespace

void SpeakerNamingRenamingChecks::checkRenamingRoundTrip()
{
    SelfTest::print(QStringLiteral("\nRenaming a transcript file"));
    const QString transcript = pathInFolder(QStringLiteral("2026-09-26 14.03 Google Meet.txt"));
    // Never written: saving must not need the recording.
    const QString audio = pathInFolder(QStringLiteral("2026-09-26 14.03 Google Meet.m4a"));
    // Puts the file in place before the first model is given its path.
    TextFiles::writeAtomically(transcript, original());

    const Model first = model(transcript, audio);
    // Covers a plain name, a blank one and one that needs cleaning: " Bob: " must come out as
    // "Bob", and Speaker 2 must be absent from the renames.
    first->setNames({{QStringLiteral("Speaker 1"), QStringLiteral("Alice")},
                     {QStringLiteral("Speaker 2"), QStringLiteral("  ")},
                     {QStringLiteral("Speaker 3"), QStringLiteral(" Bob: ")}});
    const QMap<QString, QString> renames = first->renames();
    check(renames
              == QMap<QString, QString>{{QStringLiteral("Speaker 1"), QStringLiteral("Alice")},
                                        {QStringLiteral("Speaker 3"), QStringLiteral("Bob")}},
          QStringLiteral("cleaned names; an empty one keeps its label"),
          [&renames] { return DebugText::dictionary(renames, DebugText::quoted, DebugText::quoted); });
    check(first->save(), QStringLiteral("saved without the recording"), SpeakerNamingFixtures::message(*first));

    // Matching from the "] " that ends the timestamp limits the replacement to labels. In
    // "[00:00:12] Speaker 3: Speaker 1: is that you?" only Speaker 3 changes. Comparing the whole
    // text then also covers the header and the blank lines.
    QString expected = original();
    expected.replace(QStringLiteral("] Speaker 1: "), QStringLiteral("] Alice: "))
        .replace(QStringLiteral("] Speaker 3: "), QStringLiteral("] Bob: "));
    check(TextFiles::readUTF8OrThrow(transcript) == expected,
          QStringLiteral("only the speaker labels change: header, other lines and \"Speaker 1:\" within the text are "
                         "untouched"));

    // A new model, so the names must come from the saved file.
    const Model second = model(transcript, audio);
    const QStringList listed = SpeakerNamingFixtures::labels(*second);
    check(listed == QStringList{QStringLiteral("Alice"), QStringLiteral("Speaker 2"), QStringLiteral("Bob")},
          QStringLiteral("speakers named earlier are listed by their name"),
          [&listed] { return DebugText::list(listed, DebugText::quoted); });
    const QString alice = QStringLiteral("Alice Kessow");
    // The keys are the labels now in the file, so the first speaker is addressed as Alice and no
    // longer as Speaker 1.
    second->setNames({{QStringLiteral("Alice"), alice}, {QStringLiteral("Speaker 2"), alice}});
    // The emptiness test guards first(), which must not be called on an empty list.
    check(!second->speakers().isEmpty()
              && second->speakersSharingName(second->speakers().first()) == QStringList{QStringLiteral("Speaker 2")},
          QStringLiteral("two speakers given one name are pointed out"));
    check(second->save(), QStringLiteral("renamed again"), SpeakerNamingFixtures::message(*second));

    const Transcript merged = Transcript::parse(TextFiles::readUTF8OrThrow(transcript));
    // Segment 1 is the line that was Speaker 2's; finding the new name there shows that its label
    // was rewritten too. The size test guards the index.
    check(merged.speakers() == QList<QString>{alice, QStringLiteral("Bob")} && merged.segments.size() > 1
              && merged.segments[1].speaker == alice,
          QStringLiteral("renaming a name works, and one person split in two by diarization is merged"),
          [&merged] { return DebugText::list(merged.speakers(), DebugText::quoted); });

    const Model third = model(transcript, audio);
    // Both renames must apply to the names as they were. One after the other, the first would turn
    // every label into Bob and the second would turn them all into Alice Kessow.
    third->setNames({{alice, QStringLiteral("Bob")}, {QStringLiteral("Bob"), alice}});
    check(third->save(), QStringLiteral("swapped"), SpeakerNamingFixtures::message(*third));
    const QStringList swapped
        = SpeakerNamingFixtures::lineSpeakers(Transcript::parse(TextFiles::readUTF8OrThrow(transcript)));
    // The labelled lines were Alice Kessow, Alice Kessow, Bob, Alice Kessow, so the swap gives the
    // exact reverse. The line without a speaker has no entry in this list.
    check(swapped == QStringList{QStringLiteral("Bob"), QStringLiteral("Bob"), alice, QStringLiteral("Bob")},
          QStringLiteral("names can be swapped"), [&swapped] { return DebugText::list(swapped, DebugText::quoted); });
}

} // namespace pm
