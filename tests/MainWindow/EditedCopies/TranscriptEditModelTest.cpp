/*
 * Runs the model behind the edited copy sheet against a transcript and a recording in a test
 * folder. The rig writes both files before a model is made; the model loads them, takes the
 * choices for speakers, times and name, and derives the kept line count, the suggested name and
 * whether saving is allowed. Saving goes through a replaceable write function, which lets tests
 * step in between the name's check and the write. A model that works at once has its results when
 * a call returns, while one that works in the background needs the event loop to turn, so those
 * tests wait.
 */
#include "MainWindow/EditedCopies/EditedCopiesRig.h"
#include "Foundation/MainQueue.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "Support/ManualCountdowns.h"
#include "Support/ManySpeakers.h"
#include "Support/SpeakersWorkedOutLater.h"
#include "Support/SpinUntil.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>

using namespace pm;
using namespace pm::test;

namespace {

// Four speakers over 40 s; Speaker 2 has two of the six lines and Speaker 4 says only "Um."
const QString kFourSpeakerCall = QStringLiteral(
    "2025-03-04 10.30 Call\n"
    "Transcribed with gemini · 1 min\n"
    "\n"
    "[00:00:00] Speaker 1: Good morning, everyone, and thanks for joining the call today.\n"
    "[00:00:05] Speaker 2: Morning. Let's look at the numbers for the third quarter first.\n"
    "[00:00:12] Speaker 3: The the numbers are fine, but the costs went up again.\n"
    "[00:00:20] Speaker 4: Um.\n"
    "[00:00:24] Speaker 2: Then we keep the plan as it is and meet again next week.\n"
    "[00:00:31] Speaker 1: Thanks, bye.\n");

class CopyRig : public EditedCopiesRig {
public:
    // Both files share the base name, which the model also uses for the copy's name. They must be
    // in place before model() is called, since the model is given only their paths.
    explicit CopyRig(const QString& transcript = kFourSpeakerCall, const QString& base = kCallBase) : m_base(base)
    {
        write(transcriptPath(), transcript);
        makeRecording(audioPath(), 40);
        // The recording is registered with the fake players under the same path and length, so
        // playback can be tested without sound.
        players.addFile(audioPath(), 40);
    }

    QString audioPath() const { return path(m_base + ".m4a"); }
    QString transcriptPath() const { return path(m_base + ".txt"); }
    QString copyPath(const QString& name) const { return path(m_base + " - " + name + ".txt"); }

    // By default the model works at once, so tests can check results straight after a call. The
    // model uses the rig's players, countdowns and services, so the rig must be declared before it
    // and destroyed after it.
    std::unique_ptr<TranscriptEditModel> model(TranscriptEditModel::WriteCopy writeCopy = TranscriptEditModel::writeNewCopy,
                                               TranscriptEditModel::Work work = TranscriptEditModel::Work::atOnce)
    {
        // Clock times in a copy are written in the zone passed here. With UTC the expected text
        // can be worked out on a machine in another zone.
        return std::make_unique<TranscriptEditModel>(transcriptPath(), audioPath(), center, QTimeZone::utc(), recorder(),
                                                     TranscriptEditModel::Playback{players.opener(), countdowns.start()},
                                                     std::move(writeCopy), work);
    }

    FakeAudioPlayers players;
    ManualCountdowns countdowns;

private:
    QString m_base;
};

// An empty list is a choice too: keeping({}) keeps nobody, while an edit whose keptSpeakers is
// unset keeps everybody.
TranscriptEdit keeping(const QList<QString>& kept)
{
    TranscriptEdit edit;
    edit.keptSpeakers = kept;
    return edit;
}

} // namespace

TEST(TranscriptEditModel, LoadsSpeakersTimesAndTheRecordingsStart)
{
    CopyRig rig;
    const auto model = rig.model();

    EXPECT_EQ(model->loadError(), std::nullopt);
    ASSERT_TRUE(model->transcript());
    EXPECT_TRUE(model->isTimed());
    // The name carries no zone, so 10.30 is taken as local time on the machine running the test.
    EXPECT_EQ(model->recordingStart(), QDateTime(QDate(2025, 3, 4), QTime(10, 30), QTimeZone::systemTimeZone()));
    ASSERT_TRUE(model->audioDuration());
    // The length is measured from the audio file, hence the tolerance; the end below shows it as a
    // whole number of seconds.
    EXPECT_NEAR(*model->audioDuration(), 40, 0.1);
    EXPECT_EQ(model->start(), "00:00:00");
    EXPECT_EQ(model->end(), "00:00:40");
    QStringList labels;
    for (const TranscriptEditModel::Speaker& speaker : model->speakers())
        labels.append(speaker.label);
    EXPECT_EQ(labels, (QStringList{"Speaker 1", "Speaker 2", "Speaker 3", "Speaker 4"}));
    EXPECT_EQ(model->speakers()[1].stats.turns, 2);
    ASSERT_TRUE(model->speakers()[1].sample);
    EXPECT_EQ(model->speakers()[1].sample->segmentIndex, 1);
    EXPECT_EQ(model->keptLines(), 6);
    EXPECT_EQ(model->suffix(), "Copy");
    EXPECT_EQ(model->fileName(), kCallBase + " - Copy.txt");
    EXPECT_TRUE(model->canSave());
}

// The model that works at once supplies the expected values, so the two ways of loading are held
// to the same result without writing it out for each case.
TEST(TranscriptEditModel, ALoadInTheBackgroundFindsWhatALoadAtOnceFinds)
{
    const struct {
        const char* name;
        std::optional<QString> transcript;
    } cases[] = {
        {"four speakers, timed", kFourSpeakerCall},
        {"untimed", QString("Call\n\nSpeaker 1: Um, hello.\nSpeaker 2: Hi.\n")},
        {"no labels", QString("Call\n\n[00:00:03] Just words.\n")},
        {"no transcript", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rig writes a transcript in any case, so the case without one writes an empty file
        // and removes it before either model is made.
        CopyRig rig(c.transcript.value_or(QString()));
        if (!c.transcript)
            QFile::remove(rig.transcriptPath());
        const auto now = rig.model();
        const auto later = rig.model(TranscriptEditModel::writeNewCopy, TranscriptEditModel::Work::inBackground);
        EXPECT_FALSE(later->isLoaded()) << "nothing arrives before the event loop turns";
        // The lines are counted after the speakers show.
        ASSERT_TRUE(spinUntil([&] { return later->isLoaded() && !later->isCounting(); }));
        EXPECT_EQ(later->isCounted(), now->isCounted());
        EXPECT_EQ(later->loadError(), now->loadError());
        EXPECT_EQ(later->transcript(), now->transcript());
        EXPECT_EQ(later->speakers(), now->speakers());
        EXPECT_EQ(later->audioDuration(), now->audioDuration());
        EXPECT_EQ(later->isTimed(), now->isTimed());
        EXPECT_EQ(later->end(), now->end());
        EXPECT_EQ(later->keptLines(), now->keptLines());
        EXPECT_EQ(later->suffix(), now->suffix());
        EXPECT_EQ(later->canSave(), now->canSave());
        // The steps below untick speakers()[0], which needs at least one speaker.
        if (now->speakers().isEmpty())
            continue;
        // Counted beside the sheet too: the last count stands meanwhile, and nothing is saved.
        const int before = later->keptLines();
        for (TranscriptEditModel* model : {now.get(), later.get()})
            model->setKept(false, model->speakers()[0]);
        // With four speakers the count stands at 6 here and falls to 4 once Speaker 1's two lines
        // are gone. Until then saving is refused, so that a copy can't be made on an outdated
        // count.
        EXPECT_TRUE(later->isCounting());
        EXPECT_EQ(later->keptLines(), before);
        EXPECT_FALSE(later->canSave());
        ASSERT_TRUE(spinUntil([&] { return !later->isCounting(); }));
        EXPECT_EQ(later->keptLines(), now->keptLines());
        EXPECT_EQ(later->suffix(), now->suffix());
        EXPECT_EQ(later->canSave(), now->canSave());
    }
}

TEST(TranscriptEditModel, ALoadInTheBackgroundGivesTheFirstSpeakersTheirSamplesAndWorksOutTheRestAfter)
{
    // More than the first batch by 50, so that some speakers are left for the later step.
    constexpr qsizetype kSpeakers = TranscriptEditModel::kFirstSpeakers + 50;
    CopyRig rig(QString::fromUtf8(manySpeakersTranscript(kSpeakers)));
    // Every line within the recording, so that every speaker has a sample.
    CopyRig::makeRecording(rig.audioPath(), int(kSpeakers) + 10);
    // Loaded at once as the reference. The loop below proves that each speaker has a sample here,
    // so one still absent in the background model is late and not impossible.
    const auto now = rig.model();
    ASSERT_EQ(now->speakers().size(), kSpeakers);
    for (const TranscriptEditModel::Speaker& speaker : now->speakers())
        ASSERT_TRUE(speaker.sample) << speaker.label.toStdString();

    const auto later = rig.model(TranscriptEditModel::writeNewCopy, TranscriptEditModel::Work::inBackground);
    // The function passed in picks out the sample as the part of a speaker that may arrive later
    // than the rest.
    expectTheFirstSpeakersThenTheRest(*later, *now, [](const TranscriptEditModel::Speaker& speaker) { return speaker.sample; });
}

TEST(TranscriptEditModel, TheSpeakersKeptFollowEachTick)
{
    CopyRig rig;
    const auto model = rig.model();
    const QString s1 = "Speaker 1", s2 = "Speaker 2", s3 = "Speaker 3", s4 = "Speaker 4";
    const struct {
        QString label;
        bool keep;
        std::optional<QList<QString>> kept;
        QString suffix;
        int lines;
    } ticks[] = {
        {s2, false, QList<QString>{s1, s3, s4}, "Without Speaker 2", 4},
        {s4, false, QList<QString>{s1, s3}, "Speaker 1 and Speaker 3 only", 3},
        {s1, false, QList<QString>{s3}, "Speaker 3 only", 1},
        {s3, false, QList<QString>{}, "Without Speaker 1, Speaker 2, Speaker 3 and Speaker 4", 0},
        {s4, true, QList<QString>{s4}, "Speaker 4 only", 1},
        {s2, true, QList<QString>{s2, s4}, "Speaker 2 and Speaker 4 only", 3},
        {s1, true, QList<QString>{s1, s2, s4}, "Without Speaker 3", 5},
        {s3, true, std::nullopt, "Copy", 6},
    };
    for (const auto& tick : ticks) {
        SCOPED_TRACE((tick.label + (tick.keep ? " ticked" : " unticked")).toStdString());
        // Looked up afresh for each tick; the check after it keeps a missing label from being
        // dereferenced.
        const auto speaker = std::find_if(model->speakers().cbegin(), model->speakers().cend(),
                                          [&](const TranscriptEditModel::Speaker& each) { return each.label == tick.label; });
        ASSERT_NE(speaker, model->speakers().cend());
        model->setKept(tick.keep, *speaker);
        EXPECT_EQ(model->edit().keptSpeakers, tick.kept);
        for (const TranscriptEditModel::Speaker& each : model->speakers())
            EXPECT_EQ(model->keeps(each.label), !tick.kept || tick.kept->contains(each.label)) << each.label.toStdString();
        EXPECT_EQ(model->suffix(), tick.suffix);
        EXPECT_EQ(model->keptLines(), tick.lines);
    }
}

TEST(TranscriptEditModel, TheSuggestedNameFollowsTheChoices)
{
    const auto ranged = [](TranscriptEdit edit) {
        // The same part as the times typed into the model below: 12 × 60 = 720 and 35 × 60 = 2100
        // seconds. In a name it is written with dots, since a name can't contain a colon.
        edit.range = std::pair{720.0, 2100.0};
        return edit;
    };
    TranscriptEdit none;
    none.times = TranscriptEdit::Times::none;
    // Leaving out both times and names gives one short phrase, "Text only", instead of the two
    // separate ones.
    TranscriptEdit textOnly = none;
    textOnly.speakerNames = false;
    TranscriptEdit nameless;
    nameless.speakerNames = false;
    TranscriptEdit clock;
    clock.times = TranscriptEdit::Times::clock;
    TranscriptEdit fillers;
    fillers.fillerWords = true;
    TranscriptEdit joined;
    joined.joinTurns = true;
    // Filler words win over paragraphs in the name: the suggestion is "Clean" alone.
    TranscriptEdit paragraphsAndFillers;
    paragraphsAndFillers.paragraphs = true;
    paragraphsAndFillers.fillerWords = true;
    TranscriptEdit spokenPart = keeping({"Speaker 2"});
    spokenPart.fillerWords = true;
    const struct {
        const char* name;
        TranscriptEdit edit;
        // The tick decides whether the part counts: a range in the edit leaves the name at "Copy"
        // while this is false.
        bool limitsRange;
        const char* suggestion;
    } cases[] = {
        {"nothing chosen", {}, false, "Copy"},
        {"one of four", keeping({"Speaker 2"}), false, "Speaker 2 only"},
        {"two of four", keeping({"Speaker 1", "Speaker 2"}), false, "Speaker 1 and Speaker 2 only"},
        {"three of four", keeping({"Speaker 1", "Speaker 2", "Speaker 3"}), false, "Without Speaker 4"},
        {"none of four", keeping({}), false, "Without Speaker 1, Speaker 2, Speaker 3 and Speaker 4"},
        {"text only", textOnly, false, "Text only"},
        {"no times", none, false, "Without timestamps"},
        {"no names", nameless, false, "Without names"},
        {"clock times", clock, false, "Clock times"},
        {"filler words", fillers, false, "Clean"},
        {"joined turns", joined, false, "Paragraphs"},
        {"paragraphs and filler words", paragraphsAndFillers, false, "Clean"},
        {"a part, ticked", ranged({}), true, "00.12.00-00.35.00"},
        {"a part, not ticked", ranged({}), false, "Copy"},
        {"every part", spokenPart, true, "Speaker 2 only, 00.12.00-00.35.00, Clean"},
    };
    CopyRig rig;
    const auto model = rig.model();
    // Both times lie beyond the 40 s recording. That doesn't matter here, because only the name is
    // checked.
    model->setStart("00:12:00");
    model->setEnd("00:35:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setLimitsRange(c.limitsRange);
        // Replaces the whole edit, so no choice from the case before carries over into this one.
        model->setEdit(c.edit);
        EXPECT_EQ(model->suffix(), QString::fromUtf8(c.suggestion));
        EXPECT_EQ(model->suggestedSuffix(), QString::fromUtf8(c.suggestion));
    }
}

TEST(TranscriptEditModel, ATakenOrLongSuggestionFallsBackToEdited)
{
    CopyRig rig;
    const auto model = rig.model();
    // Written after the model loaded, so the suggestion has to look at the folder when it is
    // asked, not at a list taken at the start.
    EditedCopiesRig::write(rig.copyPath("Copy"), "taken\n");
    EXPECT_EQ(model->suggestedSuffix(), "Edited");
    EditedCopiesRig::write(rig.copyPath("Edited"), "taken\n");
    // With "Edited" taken as well, a number is added to the name.
    EXPECT_EQ(model->suggestedSuffix(), "Edited 2");

    // The label has 52 characters. With " only" the suggestion has 57 and is accepted; with ",
    // Clean" it would have 64 and gives way to "Edited". The longest suggestion allowed therefore
    // lies between 57 and 63.
    const QString longLabel = QStringLiteral("Alexandra Maria Konstantinopoulou-Vandenberghe-Smith");
    CopyRig named("[00:00:00] " + longLabel + ": Hello.\n[00:00:04] Ben: Hi.\n", "2025-03-05 09.00 Talk");
    const auto other = named.model();
    TranscriptEdit edit = keeping({longLabel});
    other->setEdit(edit);
    EXPECT_EQ(other->suggestedSuffix(), longLabel + " only");
    edit.fillerWords = true;
    other->setEdit(edit);
    EXPECT_EQ(other->suggestedSuffix(), "Edited");
}

TEST(TranscriptEditModel, ATypedNameStaysUntilTheSuggestionIsTypedBack)
{
    CopyRig rig;
    const auto model = rig.model();
    model->typeSuffix("For Ben");
    EXPECT_TRUE(model->isSuffixTyped());
    model->setEdit(keeping({"Speaker 2"}));
    EXPECT_EQ(model->suffix(), "For Ben");
    // This is exactly what the model would suggest for the edit set above, so the name no longer
    // counts as typed and follows the choices again.
    model->typeSuffix("Speaker 2 only");
    EXPECT_FALSE(model->isSuffixTyped());
    model->setEdit({});
    EXPECT_EQ(model->suffix(), "Copy");
}

TEST(TranscriptEditModel, RefusesNamesThatCantBeUsed)
{
    CopyRig rig;
    EditedCopiesRig::write(rig.copyPath("Notes"), "taken\n");
    // A recording, not a text: a name is taken when another kind of file in the folder already has
    // it, because the two would share a base name.
    EditedCopiesRig::write(rig.path(kCallBase + " - Other.m4a"), "audio\n");
    const auto model = rig.model();
    // Blank names count as empty, while spaces around a real name are accepted. The long one would
    // make a file name of 21 + 3 + 240 + 4 = 268 characters.
    const struct {
        QString name;
        std::optional<QString> problem;
    } cases[] = {
        {"  \t", "Enter a name."},
        {"Q3/Q4", "A name can't contain “/” or “:”."},
        {"Q3: plan", "A name can't contain “/” or “:”."},
        {"Microphone",
         "A name can't end with “ - Microphone” or “ - System Audio”: separate tracks are named that way."},
        {QString(240, u'x'), "That name is too long."},
        {"Notes", "“2025-03-04 10.30 Call - Notes.txt” is already in the recordings folder."},
        {"Other", "“2025-03-04 10.30 Call - Other.m4a” is already in the recordings folder."},
        {" Q3 plan ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto problem = model->problem(c.name);
        // Turns the optional error into an optional text, so that no problem and the exact wording
        // can be compared in one step.
        EXPECT_EQ(problem ? std::optional<QString>(problem->localizedDescription()) : std::nullopt, c.problem);
        model->typeSuffix(c.name);
        EXPECT_EQ(model->canSave(), !c.problem.has_value());
    }
}

TEST(TranscriptEditModel, KeptLinesAndThePartOfTheCall)
{
    CopyRig rig;
    const auto model = rig.model();
    // A copy, not a reference, because it is used again after the choices have changed several
    // times.
    const TranscriptEditModel::Speaker second = model->speakers()[1];
    model->setKept(false, model->speakers()[0]);
    model->setKept(false, model->speakers()[2]);
    model->setKept(false, model->speakers()[3]);
    EXPECT_EQ(model->edit().keptSpeakers, (QList<QString>{"Speaker 2"}));
    EXPECT_EQ(model->keptLines(), 2);
    TranscriptEdit edit = model->edit();
    edit.shortenOthers = true;
    model->setEdit(edit);
    // Shortened lines are still lines: the other speakers' four come back in short form and are
    // counted beside Speaker 2's two.
    EXPECT_EQ(model->keptLines(), 6);
    for (const TranscriptEditModel::Speaker& speaker : model->speakers())
        model->setKept(true, speaker);
    // Keeping everybody is stored as no list at all, so an edit that went through unticking and
    // ticking equals an untouched one.
    EXPECT_EQ(model->edit().keptSpeakers, std::nullopt);
    model->setKept(false, second);
    model->setKept(true, second);
    EXPECT_EQ(model->edit().keptSpeakers, std::nullopt);

    model->setEdit({});
    const struct {
        const char* start;
        const char* end;
        bool limits;
        std::optional<QString> problem;
        int lines;
    } parts[] = {
        {"00:00:10", " 00:00:30\t", true, std::nullopt, 3},
        {"0:10", "0:21", true, std::nullopt, 2},
        {"twelve", "00:00:30", true, "Enter the times as hh:mm:ss.", 6},
        {"00:00:30", "00:00:10", true, "The end comes before the start.", 6},
        {"twelve", "00:00:10", false, std::nullopt, 6},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.start);
        model->setStart(p.start);
        model->setEnd(p.end);
        model->setLimitsRange(p.limits);
        EXPECT_EQ(model->rangeProblem(), p.problem);
        EXPECT_EQ(model->keptLines(), p.lines);
        EXPECT_EQ(model->canSave(), !p.problem.has_value());
    }
    model->setLimitsRange(false);
    edit = TranscriptEdit{};
    edit.fillerWords = true;
    model->setEdit(edit);
    // "Um." is all that Speaker 4 says, so taking out filler words removes that line and leaves 5
    // of 6.
    EXPECT_EQ(model->keptLines(), 5);
    model->setEdit(keeping({}));
    EXPECT_EQ(model->keptLines(), 0);
    // A copy without lines can't be saved.
    EXPECT_FALSE(model->canSave());
}

TEST(TranscriptEditModel, SavesOnceWithTheRecordingsIdentity)
{
    CopyRig rig;
    const QUuid id = QUuid::createUuid();
    // The recording gets its identity before the model is made; the copy must later carry the same
    // id with a role of its own.
    ASSERT_TRUE(RecordingIdentity::write({id, RecordingIdentity::Role::recording()}, rig.audioPath()));
    const auto model = rig.model();
    TranscriptEdit edit = keeping({"Speaker 2"});
    edit.fillerWords = true;
    model->setEdit(edit);

    const std::optional<RecordingLibrary::Edit> saved = model->save();

    ASSERT_TRUE(saved);
    const QString path = rig.copyPath("Speaker 2 only, Clean");
    EXPECT_EQ(saved->name, "Speaker 2 only, Clean");
    EXPECT_EQ(saved->url, path);
    const Transcript copy = Transcript::parse(EditedCopiesRig::read(path));
    EXPECT_EQ(copy.speakers(), QList<QString>{"Speaker 2"});
    EXPECT_EQ(copy.segments.size(), 2);
    EXPECT_EQ(RecordingIdentity::read(path), (RecordingIdentity{id, RecordingIdentity::Role::edit(saved->name)}));
    // Checks the stored attribute itself beside the read above, so a change of its key or format
    // shows up even if writing and reading change together.
    EXPECT_TRUE(EditedCopiesRig::attributes(path).contains("user.com.northwick.parleyminder.role=\"edit:Speaker 2 only, Clean\""));
    EXPECT_EQ(EditedCopiesRig::read(rig.transcriptPath()), kFourSpeakerCall);
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::success);
    // The expected message is built from the note in the saved copy, so log and file must name the
    // same edits. The check that the list isn't empty keeps two empty texts from passing as equal.
    EXPECT_EQ(rig.logged[0].message, "Made an edited copy of “2025-03-04 10.30 Call”: "
                                         + copy.editItems().join(Transcript::editNoteSeparator));
    EXPECT_FALSE(copy.editItems().isEmpty());
    EXPECT_EQ(rig.logged[0].details, kCallBase + " - Speaker 2 only, Clean.txt");
    EXPECT_EQ(rig.posted(), 1);
    EXPECT_TRUE(model->isSaved());
    EXPECT_FALSE(model->canSave());

    // A saved model refuses a second save without writing another log entry or posting again.
    EXPECT_EQ(model->save(), std::nullopt);
    EXPECT_EQ(rig.posted(), 1);
    EXPECT_EQ(rig.logged.size(), 1);
}

TEST(TranscriptEditModel, SaveCopyInTheBackgroundWritesOffTheMainThreadAndEndsAsASaveAtOnce)
{
    const struct {
        const char* name;
        bool taken;
        std::optional<QString> message;
    } cases[] = {
        {"written", false, std::nullopt},
        {"name taken after the check", true, QStringLiteral("“2025-03-04 10.30 Call - Copy.txt” is already in the recordings folder.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopyRig rig;
        // Set on the writing thread and read on the main one, hence atomic.
        std::atomic<bool> wroteOnTheMainThread = false;
        // A write off the main thread waits until the test has seen the save started without it.
        std::binary_semaphore writing(0);
        const auto model = rig.model(
            [&](const QString& path, const QString& text) {
                wroteOnTheMainThread = MainQueue::isMainThread();
                // Waits only off the main thread. If the write ran on the main thread, nobody
                // could release it and the test would hang; this way it goes on and fails at the
                // check below.
                if (!wroteOnTheMainThread)
                    writing.acquire();
                // At this point the model has already accepted the name, so only the write itself
                // can notice that the file exists.
                if (c.taken)
                    EditedCopiesRig::write(path, QStringLiteral("theirs\n"));
                TranscriptEditModel::writeNewCopy(path, text);
            },
            TranscriptEditModel::Work::inBackground);
        // The load and the count both have to end first, since saving is refused until then.
        ASSERT_TRUE(spinUntil([&] { return model->isLoaded() && !model->isCounting(); }));
        std::optional<RecordingLibrary::Edit> saved;
        QObject::connect(model.get(), &TranscriptEditModel::savedCopy, [&](const RecordingLibrary::Edit& edit) { saved = edit; });
        model->saveInBackground();
        EXPECT_TRUE(model->isSaving());
        EXPECT_FALSE(model->canSave()) << "one save at a time";
        // The writer is still held by the semaphore, so the file can't exist yet; this shows that
        // the call returned before the write.
        EXPECT_FALSE(QFileInfo::exists(rig.copyPath("Copy"))) << "the save goes on without waiting for the write";
        // Has to come before the wait, or the writer would never finish and the save would stay
        // under way.
        writing.release();
        ASSERT_TRUE(spinUntil([&] { return !model->isSaving(); }));
        EXPECT_FALSE(wroteOnTheMainThread);
        EXPECT_EQ(model->message(), c.message);
        EXPECT_EQ(saved.has_value(), !c.taken);
        EXPECT_EQ(model->isSaved(), !c.taken);
        EXPECT_EQ(rig.posted(), c.taken ? 0 : 1);
        if (!c.taken) {
            EXPECT_EQ(saved->url, rig.copyPath("Copy"));
            EXPECT_EQ(Transcript::parse(EditedCopiesRig::read(rig.copyPath("Copy"))).segments.size(), 6);
            ASSERT_EQ(rig.logged.size(), 1);
            // With nothing chosen the log speaks of a copy of the transcript, not of an edited
            // copy.
            EXPECT_EQ(rig.logged[0].message, "Made a copy of the transcript of “2025-03-04 10.30 Call”");
        }
    }
}

TEST(TranscriptEditModel, ClockTimesCountFromTheStartInTheName)
{
    CopyRig rig;
    const auto model = rig.model();
    TranscriptEdit edit;
    edit.times = TranscriptEdit::Times::clock;
    model->setEdit(edit);
    ASSERT_TRUE(model->save());
    const QString copy = EditedCopiesRig::read(rig.copyPath("Clock times"));
    // Speaker 2's first line is at 00:00:05, so 5 s are added to the start. Where local time is
    // one hour ahead of UTC, 10:30 becomes 09:30 and the line reads 09:30:05.
    const QString start = model->recordingStart()->toTimeZone(QTimeZone::utc()).addSecs(5).toString("HH:mm:ss");
    EXPECT_TRUE(copy.contains("[" + start + "] Speaker 2: Morning.")) << copy.toStdString();
    EXPECT_EQ(RecordingIdentity::read(rig.copyPath("Clock times")), std::nullopt);   // the recording has none
}

TEST(TranscriptEditModel, NothingIsWrittenOverAChangedTranscriptOrATakenName)
{
    {
        SCOPED_TRACE("transcript changed");
        CopyRig rig;
        const auto model = rig.model();
        // The transcript grows after the model has read it, so a copy made now would lack the new
        // line.
        EditedCopiesRig::write(rig.transcriptPath(), kFourSpeakerCall + "[00:00:35] Speaker 3: One more thing.\n");
        EXPECT_EQ(model->save(), std::nullopt);
        EXPECT_EQ(model->message(),
                  "The transcript changed since this sheet opened. Close it and make the copy again.");
        EXPECT_FALSE(QFileInfo::exists(rig.copyPath("Copy")));
        EXPECT_EQ(rig.posted(), 0);
        // Typing a name clears the message, even when it is the name already suggested.
        model->typeSuffix("Copy");
        EXPECT_EQ(model->message(), std::nullopt);
    }
    {
        SCOPED_TRACE("name taken after the check");
        CopyRig rig;
        const QString theirs = QStringLiteral("Made by someone else\n");
        // Another program makes the file between the name's check and the write.
        const auto model = rig.model([&](const QString& path, const QString& text) {
            EditedCopiesRig::write(path, theirs);
            TranscriptEditModel::writeNewCopy(path, text);
        });
        // Shows that the name passed the check, so the refusal that follows comes from the write.
        ASSERT_TRUE(model->canSave());
        EXPECT_EQ(model->save(), std::nullopt);
        EXPECT_EQ(EditedCopiesRig::read(rig.copyPath("Copy")), theirs);
        EXPECT_EQ(model->message(), "“2025-03-04 10.30 Call - Copy.txt” is already in the recordings folder.");
        EXPECT_FALSE(model->isSaved());
        EXPECT_EQ(rig.posted(), 0);
    }
    {
        SCOPED_TRACE("folder can't be written");
        CopyRig rig;
        const auto model = rig.model([](const QString& path, const QString&) {
            // Throws the error of a refused write directly, so the test doesn't depend on folder
            // permissions or on the user running it.
            throw FileError(FileError::Operation::write, path, EACCES);
        });
        EXPECT_EQ(model->save(), std::nullopt);
        ASSERT_TRUE(model->message());
        // Only the start is compared, because the rest is the reason given by the error.
        EXPECT_TRUE(model->message()->startsWith("The copy couldn't be saved: ")) << model->message()->toStdString();
        ASSERT_EQ(rig.logged.size(), 1);
        EXPECT_EQ(rig.logged[0].level, ActivityEntry::Level::error);
        EXPECT_EQ(rig.logged[0].message, "Couldn't save an edited copy of “2025-03-04 10.30 Call”");
    }
}

TEST(TranscriptEditModel, PlaysAndStopsASpeakersSample)
{
    CopyRig rig;
    const auto model = rig.model();
    const TranscriptEditModel::Speaker second = model->speakers()[1];
    model->togglePlayback(second);
    ASSERT_TRUE(model->player().clip());
    EXPECT_EQ(model->player().clip()->id, 1);
    // The line starts at 5 s and the clip 0.2 s before it.
    EXPECT_DOUBLE_EQ(model->player().clip()->start, 4.8);
    // The same speaker again stops the sample instead of starting it over.
    model->togglePlayback(second);
    EXPECT_EQ(model->player().clip(), std::nullopt);

    CopyRig broken;
    // Registered for the path the rig had already added as playable, so the model loads as usual
    // and fails only when the sample is to be played.
    broken.players.addUnplayableFile(broken.audioPath(), 40);
    const auto failing = broken.model();
    failing->togglePlayback(failing->speakers()[0]);
    ASSERT_TRUE(failing->message());
    EXPECT_TRUE(failing->message()->startsWith("The recording couldn't be played: "));
    ASSERT_EQ(broken.logged.size(), 1);
    EXPECT_EQ(broken.logged[0].message, "Couldn't play a sample of 2025-03-04 10.30 Call.m4a");

    // Without times there is nothing to place a sample by. The recording is there, but its length
    // isn't reported, the end stays at zero and no player is opened.
    CopyRig untimed("Speaker 1: Hello.\nSpeaker 2: Hi.\n");
    const auto plain = untimed.model();
    EXPECT_FALSE(plain->isTimed());
    EXPECT_EQ(plain->audioDuration(), std::nullopt);
    EXPECT_EQ(plain->end(), "00:00:00");
    plain->togglePlayback(plain->speakers()[0]);
    EXPECT_EQ(plain->player().clip(), std::nullopt);
    EXPECT_TRUE(untimed.players.opened().isEmpty());
}

TEST(TranscriptEditModel, AMissingOrUnreadableTranscriptIsALoadError)
{
    CopyRig rig;
    QFile::remove(rig.transcriptPath());
    EXPECT_EQ(rig.model()->loadError(), "“2025-03-04 10.30 Call.txt” wasn't found.");
    EditedCopiesRig::write(rig.transcriptPath(), QString::fromLatin1("caf\xe9"));
    // The bytes are written through QFile to get past the text encoding: 0xE9 followed by a line
    // break isn't valid UTF-8, so reading the file as text has to fail.
    QFile raw(rig.transcriptPath());
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    raw.write("caf\xe9\n");
    // Closing flushes the bytes to disk before the next model reads them.
    raw.close();
    const auto model = rig.model();
    ASSERT_TRUE(model->loadError());
    EXPECT_TRUE(model->loadError()->startsWith("“2025-03-04 10.30 Call.txt” couldn't be read: "));
    EXPECT_FALSE(model->canSave());
    // Calling save despite the failed load returns nothing.
    EXPECT_EQ(model->save(), std::nullopt);
}
