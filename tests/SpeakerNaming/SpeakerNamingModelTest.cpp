/*
 * Checks the model behind the speaker naming sheet, from loading a transcript and its recording to
 * saving the names. A model reads its files when it is built, or in the background while the event
 * loop runs. Typed names are then turned into renames, which save() writes into the transcript and
 * into the other files of the same call. Beside the files, the checks read what the rig collects:
 * activity entries, notifications and recent names. Most models are built after their files are
 * written, because a model keeps the transcript as it was when loaded, and save() refuses if the
 * file has changed since.
 */
#include "SpeakerNaming/SpeakerNamingModel.h"

#include "Core/Notifications.h"
#include "Platform/AudioPlayer/FakeAudioPlayer.h"
#include "Platform/Xattr.h"
#include "SpeakerNaming/SpeakerNamingTexts.h"
#include "SpeakerNamingRig.h"
#include "Support/ImmutableFile.h"
#include "Support/ManySpeakers.h"
#include "Support/QtPrinters.h"
#include "Support/SpeakersWorkedOutLater.h"
#include "Support/SpinUntil.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <sys/stat.h>

using namespace pm;
using namespace pm::test;

namespace {

QStringList labels(const SpeakerNamingModel& model)
{
    QStringList result;
    for (const SpeakerNamingModel::Speaker& speaker : model.speakers())
        result.append(speaker.label);
    return result;
}

// Counts the posts, not just whether there was one, so that a save that touches several files can
// be held to a single notification.
int recordingsChanged(const NotificationCenter& center)
{
    return center.postCount(QString::fromLatin1(Notifications::recordingsDidChange));
}

} // namespace

TEST(SpeakerNamingModel, MeasuresTheRecordingOnDiskAndCountsEachSpeakersTalk)
{
    SpeakerNamingRig rig;
    // The length is measured from a real file on disk; the fake players have no part in this
    // check.
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript(true).toUtf8());
    const auto model = rig.model();
    ASSERT_TRUE(model->audioDuration());
    EXPECT_NEAR(*model->audioDuration(), 30.0, 0.0005);
    EXPECT_FALSE(model->audioProblem());
    EXPECT_TRUE(model->canPlaySamples());
    ASSERT_EQ(labels(*model), (QStringList{"Speaker 1", "Speaker 2"}));
    const qsizetype count = model->speakers().size();
    // The shares are of the talk of all speakers: 20 of 30 s is 67% and 10 of 30 s is 33%.
    EXPECT_EQ(SpeakerNamingTexts::stats(model->speakers()[0].stats, count), "2 turns · about 20 s · 67% of the talk");
    EXPECT_EQ(SpeakerNamingTexts::stats(model->speakers()[1].stats, count), "1 turns · about 10 s · 33% of the talk");
    EXPECT_EQ(model->speakers()[0].samples.size(), 3);
    EXPECT_EQ(model->speakers()[0].samples.last().segmentIndex, 4) << "the last line lasts to the recording's end";

    SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript(false).toUtf8());
    const auto alone = rig.model();
    ASSERT_EQ(alone->speakers().size(), 1);
    // A speaker who is alone would have 100%, so the share is left out.
    EXPECT_EQ(SpeakerNamingTexts::stats(alone->speakers()[0].stats, 1), "1 turns · about 30 s");
}

TEST(SpeakerNamingModel, SuggestsAttendeesByNameElseAddressButNeverASpeakerLabel)
{
    SpeakerNamingRig rig;
    // The three entries cover a name with an address, which gives the name, a bare address, which
    // is taken as it is, and a speaker label, which is dropped because it names nobody.
    const struct {
        QString header;
        QStringList expected;
    } cases[] = {
        {"Attendees: Ana Ruiz <ana@example.org> · bo@example.org · Speaker 2\n", {"Ana Ruiz", "bo@example.org"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SpeakerNamingRig::write(rig.transcriptPath(),
                                ("Call\n" + c.header + "\nSpeaker 1: Hello.\nSpeaker 2: Hi.\n").toUtf8());
        const auto model = rig.model();
        EXPECT_EQ(model->attendeeNames(), c.expected);
        EXPECT_EQ(labels(*model), (QStringList{"Speaker 1", "Speaker 2"}));
        EXPECT_FALSE(model->isTimed());
        EXPECT_FALSE(model->audioProblem()) << "an untimed transcript never opens the recording";
    }
}

TEST(SpeakerNamingModel, RenamesCleanTypedNamesAndPointOutSpeakersThatWillBeMerged)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    const auto model = rig.model();
    struct Case {
        QMap<QString, QString> names;
        QMap<QString, QString> renames;
        QStringList sharingFirst;
    };
    // A blank name or the speaker's own label is no rename. A colon and a line break are cleaned
    // away, since they would break the form of a label. In the last case Speaker 1 takes the label
    // that Speaker 2 still has, which merges the two although only one name was typed.
    const Case cases[] = {
        {{}, {}, {}},
        {{{"Speaker 1", " \t"}, {"Speaker 2", "Speaker 2"}}, {}, {}},
        {{{"Speaker 1", " Ana:\nRuiz "}}, {{"Speaker 1", "Ana Ruiz"}}, {}},
        {{{"Speaker 1", "Ana"}, {"Speaker 3", "Ana"}}, {{"Speaker 1", "Ana"}, {"Speaker 3", "Ana"}}, {"Speaker 3"}},
        {{{"Speaker 1", "Speaker 2"}}, {{"Speaker 1", "Speaker 2"}}, {"Speaker 2"}},
    };
    for (const Case& c : cases) {
        // setNames() replaces the whole map, so nothing typed in one case carries over to the
        // next.
        model->setNames(c.names);
        EXPECT_EQ(model->renames(), c.renames);
        EXPECT_EQ(model->canSave(), !c.renames.isEmpty());
        EXPECT_EQ(model->speakersSharingName(model->speakers()[0]), c.sharingFirst);
    }
}

TEST(SpeakerNamingModel, NamesTypedOneAtATimeRenameAndMergeAsTheWholeListWould)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    const auto model = rig.model();
    // The first model gets one name per step and has to update what it knows. This one gets the
    // full map each time and serves as the reference for the same results.
    const auto whole = rig.model();
    const QString s1 = "Speaker 1", s2 = "Speaker 2", s3 = "Speaker 3";
    struct Step {
        QString label;
        QString typed;
        QMap<QString, QString> renames;
        QList<QStringList> sharing;  // of each speaker, in order
    };
    // Sharing goes by the names the speakers would end up with. In the third step Speaker 2 takes
    // the label Speaker 1, which is free because that speaker is now Ana, so they don't merge.
    // Clearing Ana in the fourth step gives the label back to Speaker 1, and now they do. When
    // Speaker 1 and Speaker 3 swap labels, nobody shares a name, and a label that isn't in the
    // transcript changes nothing.
    const Step steps[] = {
        {s1, "Ana", {{s1, "Ana"}}, {{}, {}, {}}},
        {s3, "Ana ", {{s1, "Ana"}, {s3, "Ana"}}, {{s3}, {}, {s1}}},
        {s2, s1, {{s1, "Ana"}, {s2, s1}, {s3, "Ana"}}, {{s3}, {}, {s1}}},
        {s1, "", {{s2, s1}, {s3, "Ana"}}, {{s2}, {s1}, {}}},
        {s3, s1, {{s2, s1}, {s3, s1}}, {{s2, s3}, {s1, s3}, {s1, s2}}},
        {s2, s2, {{s3, s1}}, {{s3}, {}, {s1}}},
        {s1, s3, {{s1, s3}, {s3, s1}}, {{}, {}, {}}},
        {s2, " \t", {{s1, s3}, {s3, s1}}, {{}, {}, {}}},
        {"Speaker 9", "Bo", {{s1, s3}, {s3, s1}}, {{}, {}, {}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(("typing “" + step.typed + "” for " + step.label).toStdString());
        model->setName(step.label, step.typed);
        whole->setNames(model->names());
        for (const SpeakerNamingModel* each : {model.get(), whole.get()}) {
            EXPECT_EQ(each->renames(), step.renames);
            EXPECT_EQ(each->canSave(), !step.renames.isEmpty());
            for (qsizetype i = 0; i < each->speakers().size(); ++i)
                EXPECT_EQ(each->speakersSharingName(each->speakers()[i]), step.sharing[i]) << i;
        }
    }
}

TEST(SpeakerNamingModel, ALoadInTheBackgroundFindsWhatALoadAtOnceFinds)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    // The recording exists twice: as a file on disk, whose length is measured, and as an entry in
    // the fake players, which stand in for playback.
    rig.players.addFile(rig.audioPath(), 30);
    QString attended = kCallTranscript;
    // Slips an attendees line into the transcript's header, right after the line that ends with
    // the length.
    attended.replace("· 1 min\n", "· 1 min\nAttendees: Ana Ruiz <ana@example.org> · Speaker 2\n");
    const struct {
        const char* name;
        std::optional<QString> transcript;
        QString audio;
    } cases[] = {
        {"timed with its recording", timedTranscript(), rig.audioPath()},
        {"attendees, recording missing", attended, rig.path("Missing.m4a")},
        {"untimed", QString("Call\n\nSpeaker 1: Hello.\nSpeaker 2: Hi.\n"), rig.audioPath()},
        {"no labels", QString("Call\n\n[00:00:00] Just words.\n"), rig.audioPath()},
        {"no transcript", std::nullopt, rig.audioPath()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the round before wrote; otherwise the case without a transcript would find
        // the file of the case ahead of it.
        QFile::remove(rig.transcriptPath());
        if (c.transcript)
            SpeakerNamingRig::write(rig.transcriptPath(), c.transcript->toUtf8());
        const auto now = rig.model(rig.transcriptPath(), c.audio);
        const auto later = rig.model(rig.transcriptPath(), c.audio, SpeakerNamingModel::Work::inBackground);
        EXPECT_TRUE(now->isLoaded());
        EXPECT_FALSE(later->isLoaded()) << "nothing arrives before the event loop turns";
        // The spy can be attached after the model was built and still miss nothing, because the
        // result arrives through the event loop, which first runs in spinUntil below.
        QSignalSpy loaded(later.get(), &SpeakerNamingModel::loaded);
        ASSERT_TRUE(spinUntil([&] { return later->isLoaded(); }));
        EXPECT_EQ(loaded.size(), 1);
        EXPECT_EQ(later->loadError(), now->loadError());
        EXPECT_EQ(later->audioProblem(), now->audioProblem());
        EXPECT_EQ(later->transcript(), now->transcript());
        EXPECT_EQ(later->speakers(), now->speakers());
        EXPECT_EQ(later->attendeeNames(), now->attendeeNames());
        EXPECT_EQ(later->audioDuration(), now->audioDuration());
        EXPECT_EQ(later->isTimed(), now->isTimed());
        EXPECT_EQ(later->canPlaySamples(), now->canPlaySamples());
    }
}

TEST(SpeakerNamingModel, ALoadInTheBackgroundGivesTheFirstSpeakersTheirSamplesAndWorksOutTheRestAfter)
{
    // Fifty more than the first batch, so that a background load has speakers left to work out
    // after it has reported the first ones.
    constexpr qsizetype kSpeakers = SpeakerNamingModel::kFirstSpeakers + 50;
    SpeakerNamingRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), manySpeakersTranscript(kSpeakers));
    const auto now = rig.model();
    ASSERT_EQ(now->speakers().size(), kSpeakers);
    for (const SpeakerNamingModel::Speaker& speaker : now->speakers())
        ASSERT_EQ(speaker.samples.size(), 1) << speaker.label.toStdString();

    const auto later = rig.model(rig.transcriptPath(), rig.audioPath(), SpeakerNamingModel::Work::inBackground);
    expectTheFirstSpeakersThenTheRest(*later, *now, [](const SpeakerNamingModel::Speaker& speaker) { return speaker.samples; });
}

TEST(SpeakerNamingModel, SavingChangesOnlyTheLabelsKeepsTheFilesIdentityAndRenamesTheOtherFilesAsOneChange)
{
    SpeakerNamingRig rig;
    const QString transcript = rig.transcriptPath();
    SpeakerNamingRig::write(transcript, kCallTranscript.toUtf8());
    // The attribute and the file mode stand for what a save must carry over. Both would be lost if
    // the text simply went into a new file that took the old one's place.
    ASSERT_EQ(Xattr::set(transcript, "com.northwick.parleyminder.recording", "A1B2"), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(transcript).constData(), 0640), 0);
    const QString copy = rig.path(kCallName + " - Short.txt");
    // The copy is a transcript as well: its label and its edited line are renamed, but the
    // "Speaker 1:" inside the spoken words stays. In the summary, which is plain text, each
    // mention is renamed.
    const QString copyText = kCallName + "\nEdited: kept Speaker 3\n\n[00:00:12] Speaker 3: Speaker 1: is that you?\n";
    SpeakerNamingRig::write(copy, copyText.toUtf8());
    const QString answer = rig.path(kCallName + " - Summary.md");
    SpeakerNamingRig::write(answer, "Speaker 3 asked Speaker 1.\n");

    const auto model = rig.model();
    model->setNames({{"Speaker 1", "Alice"}, {"Speaker 2", "  "}, {"Speaker 3", " Bob: "}});
    EXPECT_EQ(model->renames(), (QMap<QString, QString>{{"Speaker 1", "Alice"}, {"Speaker 3", "Bob"}}));
    ASSERT_TRUE(model->save()) << model->message().value_or("").toStdString();

    QString expected = kCallTranscript;
    // The bracket that closes the timestamp is part of the pattern, so the expected text changes
    // labels and leaves the same words alone wherever they are spoken.
    expected.replace("] Speaker 1: ", "] Alice: ").replace("] Speaker 3: ", "] Bob: ");
    EXPECT_EQ(SpeakerNamingRig::read(transcript), expected.toUtf8());
    EXPECT_EQ(Xattr::get(transcript, "com.northwick.parleyminder.recording"), QByteArray("A1B2"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(transcript).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    const QString renamedCopy = kCallName + "\nEdited: kept Bob\n\n[00:00:12] Bob: Speaker 1: is that you?\n";
    // The transcript comes first, then the other files, each with its text before and after the
    // save.
    EXPECT_EQ(model->revisions(), (QList<FileRevision>{{transcript, kCallTranscript, expected},
                                                       {copy, copyText, renamedCopy},
                                                       {answer, "Speaker 3 asked Speaker 1.\n", "Bob asked Alice.\n"}}));
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::success);
    EXPECT_EQ(rig.logged[0].message, "Named 2 speakers in 2026-09-26 14.03 Google Meet.txt");
    EXPECT_EQ(rig.logged[0].details, "Speaker 1 → Alice\nSpeaker 3 → Bob\nAlso renamed in " + kCallName
                                         + " - Short.txt\nAlso renamed in " + kCallName + " - Summary.md");
    // Three files were written, but listeners are told once.
    EXPECT_EQ(recordingsChanged(rig.center), 1);
    EXPECT_EQ(rig.recentNames.load(), (QStringList{"Alice", "Bob"}));
    EXPECT_TRUE(model->isSaved());
    EXPECT_FALSE(model->canSave());
    // After a successful save the model is finished: a second save returns false and adds neither
    // an entry nor a notification.
    EXPECT_FALSE(model->save());
    EXPECT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(recordingsChanged(rig.center), 1);

    const auto again = rig.model();
    EXPECT_EQ(labels(*again), (QStringList{"Alice", "Speaker 2", "Bob"}));
    // The renames have to be applied in one pass. One after the other, Alice to Bob and then Bob
    // to Alice would turn both speakers into Alice.
    again->setNames({{"Alice", "Bob"}, {"Bob", "Alice"}, {"Speaker 2", "Bob"}});
    ASSERT_TRUE(again->save());
    QStringList speakers;
    for (const Transcript::Segment& segment : Transcript::parse(QString::fromUtf8(SpeakerNamingRig::read(transcript))).segments)
        if (segment.speaker)
            speakers.append(*segment.speaker);
    EXPECT_EQ(speakers, (QStringList{"Bob", "Bob", "Alice", "Bob"})) << "swapped, and Speaker 2 merged";
    EXPECT_EQ(rig.logged.last().message, "Named 3 speakers in 2026-09-26 14.03 Google Meet.txt");
    EXPECT_EQ(rig.recentNames.load(), (QStringList{"Alice", "Bob"})) << "names that were labels already aren't new";
}

TEST(SpeakerNamingModel, AFileThatCantBeRenamedIsNamedInAWarningAfterTheSuccess)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    const QString answer = rig.path(kCallName + " - Summary.md");
    SpeakerNamingRig::write(answer, "Speaker 1 spoke.\n");
    ImmutableFile locked(answer);
    if (!locked.isSet())
        GTEST_SKIP() << "the immutable attribute needs privileges";
    const auto model = rig.model();
    model->setNames({{"Speaker 1", "Alice"}});
    // The transcript itself was written, so the save counts as a success even though another file
    // of the call could not follow.
    ASSERT_TRUE(model->save());
    EXPECT_EQ(model->revisions().size(), 1);
    ASSERT_EQ(rig.logged.size(), 2);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::success);
    // The details list the rename alone, without an "Also renamed in" line, since the summary kept
    // its text.
    EXPECT_EQ(rig.logged[0].details, "Speaker 1 → Alice");
    EXPECT_EQ(rig.logged[1].level, ActivityEntry::Level::warning);
    EXPECT_EQ(rig.logged[1].message, "Couldn't rename the speakers in " + kCallName + " - Summary.md");
    EXPECT_TRUE(rig.logged[1].details.value_or("").contains("couldn't be saved")) << rig.logged[1].details->toStdString();
    EXPECT_EQ(SpeakerNamingRig::read(answer), "Speaker 1 spoke.\n");
}

TEST(SpeakerNamingModel, ATranscriptChangedSinceOpeningOrThatCantBeWrittenIsNotSaved)
{
    SpeakerNamingRig rig;
    const QString transcript = rig.transcriptPath();
    SpeakerNamingRig::write(transcript, kCallTranscript.toUtf8());
    const auto replaced = rig.model();
    replaced->setNames({{"Speaker 1", "Alice"}});
    // The new text still has a Speaker 1, so the rename could be carried out. The save is refused
    // because the text differs from the one that was loaded.
    const QByteArray newer = "Call\n\n[00:00:00] Speaker 1: Something else.\n";
    SpeakerNamingRig::write(transcript, newer);
    EXPECT_FALSE(replaced->save());
    EXPECT_EQ(replaced->message(), "The transcript changed since this sheet opened. Close it and name the speakers again.");
    EXPECT_EQ(SpeakerNamingRig::read(transcript), newer);
    // A changed transcript is reported through message() alone. The failed write further down also
    // logs an error.
    EXPECT_TRUE(rig.logged.isEmpty());
    EXPECT_EQ(recordingsChanged(rig.center), 0);
    EXPECT_FALSE(replaced->isSaved());

    SpeakerNamingRig::write(transcript, kCallTranscript.toUtf8());
    const auto locked = rig.model();
    locked->setNames({{"Speaker 1", "Alice"}});
    ImmutableFile immutable(transcript);
    if (!immutable.isSet())
        GTEST_SKIP() << "the immutable attribute needs privileges";
    EXPECT_FALSE(locked->save());
    EXPECT_TRUE(locked->message().value_or("").startsWith("The transcript couldn't be saved: ")) << locked->message()->toStdString();
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::error);
    EXPECT_EQ(rig.logged[0].message, "Couldn't save the speaker names in " + kCallName + ".txt");
    EXPECT_EQ(SpeakerNamingRig::read(transcript), kCallTranscript.toUtf8());
    immutable.release();
    // The same model can be saved again once the file is writable: the failure kept the typed
    // names, and success clears the message.
    EXPECT_TRUE(locked->save());
    EXPECT_FALSE(locked->message());
}

TEST(SpeakerNamingModel, ATranscriptThatCantBeLoadedSaysWhyAndOffersNothing)
{
    SpeakerNamingRig rig;
    const QString damaged = rig.path("X.txt");
    struct Case {
        QString path;
        std::optional<QByteArray> bytes;
        QString startOfError;
    };
    const Case cases[] = {
        {rig.path("Gone.txt"), std::nullopt, "“Gone.txt” wasn't found."},
        {damaged, QByteArray("[00:00:00] Speaker 1: caf\xe9\n"), "“X.txt” couldn't be read: "},
    };
    for (const Case& c : cases) {
        if (c.bytes)
            SpeakerNamingRig::write(c.path, *c.bytes);
        const auto model = rig.model(c.path, rig.audioPath());
        ASSERT_TRUE(model->loadError());
        EXPECT_TRUE(model->loadError()->startsWith(c.startOfError)) << model->loadError()->toStdString();
        EXPECT_FALSE(model->transcript());
        EXPECT_TRUE(model->speakers().isEmpty());
        EXPECT_FALSE(model->save());
    }
}

TEST(SpeakerNamingModel, WithoutAPlayableRecordingTheSamplesAreReadAndNamingStillSaves)
{
    SpeakerNamingRig rig;
    const QString fake = rig.path("Fake.m4a");
    // This file is there but holds no audio, so it fails when it is opened, unlike the missing
    // one.
    SpeakerNamingRig::write(fake, "this is text, not audio\n");
    const struct {
        QString audio;
        QString startOfProblem;
    } cases[] = {
        {rig.path("Missing.m4a"),
         "The recording “Missing.m4a” wasn't found, so samples can't be played. You can still name the speakers."},
        {fake, "The recording couldn't be opened ("},
    };
    for (const auto& c : cases) {
        // Written anew for each round, because the round before saved Ben in place of Speaker 2
        // and that label would be gone.
        SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
        const auto model = rig.model(rig.transcriptPath(), c.audio);
        ASSERT_TRUE(model->audioProblem());
        EXPECT_TRUE(model->audioProblem()->startsWith(c.startOfProblem)) << model->audioProblem()->toStdString();
        EXPECT_TRUE(model->audioProblem()->endsWith("so samples can't be played. You can still name the speakers."));
        EXPECT_FALSE(model->canPlaySamples());
        ASSERT_EQ(model->speakers().size(), 3);
        const SpeakerNamingModel::Speaker& first = model->speakers()[0];
        const std::optional<SpeakerSample> sample = model->currentSample(first);
        ASSERT_TRUE(sample);
        // Without a playable recording the caption speaks of an excerpt and gives no length; with
        // one it ends in the seconds, as in " · 8 s".
        EXPECT_EQ(SpeakerNamingTexts::caption(*model, first, *sample), "Excerpt 1 of 2 · at 00:00:00");
        // Asking to play is harmless here: no clip starts and no player is opened.
        model->play(*sample);
        EXPECT_FALSE(model->player().clip());
        EXPECT_TRUE(rig.players.opened().isEmpty());
        model->setNames({{"Speaker 2", "Ben"}});
        EXPECT_TRUE(model->save());
    }
}

TEST(SpeakerNamingModel, PlaysTheSamplesWindowAndMovesToTheNextSample)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    rig.players.addFile(rig.audioPath(), 30);
    SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript(true).toUtf8());
    const auto model = rig.model();
    ASSERT_TRUE(model->canPlaySamples());
    const SpeakerNamingModel::Speaker first = model->speakers()[0];
    ASSERT_EQ(first.samples.size(), 3);

    const SpeakerSample long12{0, 12, 20, kLongLine};
    model->play(long12);
    // The clip takes the segment's index as its id, starts 0.2 s ahead of the line at 12 s and
    // lasts 8 s.
    EXPECT_EQ(model->player().clip(), (ClipPlayer::Clip{0, 11.8, 8}));
    ASSERT_EQ(rig.players.players().size(), 1);
    EXPECT_DOUBLE_EQ(rig.players.players()[0]->currentTime(), 11.8);
    EXPECT_TRUE(SpeakerNamingTexts::caption(*model, first, long12).endsWith(" · at 00:00:12 · 8 s"));
    EXPECT_TRUE(model->isPlaying(first));
    EXPECT_FALSE(model->isPlaying(model->speakers()[1]));

    // The next sample starts playing because one is playing now. Further down, with the player
    // idle, the same call changes the shown sample and nothing else.
    model->showNextSample(first);
    EXPECT_EQ(model->currentSample(first), first.samples[1]);
    EXPECT_EQ(model->player().clip()->id, first.samples[1].segmentIndex) << "playing on with the next sample";
    rig.players.advance(8);
    // The audio has moved on by 8 s in one go, and a single tick is enough for the player to
    // notice that the clip is over.
    rig.countdowns.advance(ClipPlayer::kTickSeconds);
    EXPECT_FALSE(model->player().clip()) << "ended within one tick";

    model->showNextSample(first);
    // The second sample was showing. The first call moves to the third and this one wraps around
    // to the first.
    model->showNextSample(first);
    EXPECT_EQ(model->currentSample(first), first.samples[0]) << "after the last comes the first";
    EXPECT_FALSE(model->player().clip()) << "idle, moving only changes what is shown";
    EXPECT_EQ(rig.players.opened(), QStringList{rig.audioPath()});
    EXPECT_FALSE(model->message());
}

TEST(SpeakerNamingModel, ASampleThatDoesntPlaySaysWhyAndLogsAWarning)
{
    SpeakerNamingRig rig;
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    // The recording on disk is sound and can be measured, so the model offers its samples. The
    // failure comes only when the player is told to start.
    rig.players.addUnplayableFile(rig.audioPath(), 30);
    SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript(true).toUtf8());
    const auto model = rig.model();
    model->play(*model->currentSample(model->speakers()[0]));
    // The model catches the player's error and puts its description into the message for the
    // sheet, while the log entry keeps the bare description as its details.
    EXPECT_EQ(model->message(), "The recording couldn't be played: Playback didn't start.");
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::warning);
    EXPECT_EQ(rig.logged[0].message, "Couldn't play a sample of " + kCallName + ".m4a");
    EXPECT_EQ(rig.logged[0].details, "Playback didn't start.");
    EXPECT_FALSE(model->player().clip());
}
