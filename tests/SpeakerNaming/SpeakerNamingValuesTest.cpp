/*
 * Checks the plain values behind the speaker-naming sheet without showing a widget: the look of
 * the play button, what a row tells of its speaker, and what the sheet shows for a load. The
 * checks run through tables whose cases write a transcript into a new rig, build a model on it,
 * apply names and presses, and only then take the values, since those describe the model at that
 * moment. Models load at once unless a case asks for the background, so their speakers can be read
 * straight after construction.
 */
#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "SpeakerNaming/SpeakerNamingRow.h"
#include "SpeakerNaming/SpeakerNamingView.h"

#include "SpeakerNamingRig.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

using Content = SpeakerNamingView::Content;
using Loading = SpeakerNamingModel::Work;
using Suggestions = SpeakerNamingRow::Suggestions;

// Never written into a rig's folder, so a model given this path finds no recording. Its name
// reappears in the expected notice.
const QString kMissing = QStringLiteral("Missing.m4a");

// The call's transcript with the event's attendees in its header.
QString attendedCall()
{
    // A copy, because replace changes the string in place and the shared transcript must stay as
    // it is for the other cases. "Speaker 2" among the attendees is also a label of this
    // transcript.
    QString text = kCallTranscript;
    return text.replace("· 1 min\n", "· 1 min\nAttendees: Ana Ruiz <ana@example.org> · Speaker 2\n");
}

// What a row shows of its values besides the statistics' line, its sample told by its caption.
struct RowShown {
    QString statsHelp;
    // Empty when there is nothing to offer: no attendees in the header and no names used recently.
    std::optional<Suggestions> suggestions;
    QString name;
    QString sameName;
    bool sample = false;
    QString caption;
    bool nextSample = false;
    // Compares member by member, so a field added here takes part in the row checks at once;
    // PrintTo has to be extended by hand to show it.
    bool operator==(const RowShown&) const = default;
};

// GoogleTest finds this by argument lookup and prints it when a comparison fails; without it the
// failure would show raw bytes. The suggestions are told by their title alone.
void PrintTo(const RowShown& shown, std::ostream* out)
{
    *out << "{" << shown.statsHelp.toStdString() << " | "
         << (shown.suggestions ? shown.suggestions->title.toStdString() : "no suggestions") << " | "
         << shown.name.toStdString() << " | " << shown.sameName.toStdString() << " | " << shown.sample << " | "
         << shown.caption.toStdString() << " | " << shown.nextSample << "}";
}

// Reduces the sample to whether there is one, so that the table needn't spell out its text and
// times. The test compares the sample itself with the model's separately.
RowShown rowShown(const SpeakerNamingRow::Values& values)
{
    return {values.statsHelp, values.suggestions, values.name, values.sameName, values.sample.has_value(),
            values.caption, values.nextSample};
}

} // namespace

TEST(SpeakerNamingValues, ThePlayButtonOffersTheSampleUntilItPlaysThenStopsIt)
{
    // Without a sample the button is disabled but keeps its symbol and help, so it still says what
    // it is for. While playing, the short help "Stop" and the longer accessible name differ, which
    // is why they are separate fields.
    const struct {
        bool hasSample;
        bool playing;
        SpeakerNamingPlayButton::Look look;
    } cases[] = {
        {false, false, {false, false, "play.fill", "Play a sample of Speaker 2", "Play a sample of Speaker 2"}},
        {true, false, {true, false, "play.fill", "Play a sample of Speaker 2", "Play a sample of Speaker 2"}},
        {true, true, {true, true, "stop.fill", "Stop", "Stop the sample"}},
    };
    // The fields are compared one by one so that a failure names the one that differs; the two
    // flags printed after it tell the case, for example 10 for a sample that isn't playing.
    for (const auto& c : cases) {
        const SpeakerNamingPlayButton::Look look = SpeakerNamingPlayButton::look("Speaker 2", c.hasSample, c.playing);
        EXPECT_EQ(look.enabled, c.look.enabled) << c.hasSample << c.playing;
        EXPECT_EQ(look.playing, c.look.playing) << c.hasSample << c.playing;
        EXPECT_EQ(look.symbol, c.look.symbol) << c.hasSample << c.playing;
        EXPECT_EQ(look.help, c.look.help) << c.hasSample << c.playing;
        EXPECT_EQ(look.accessibleName, c.look.accessibleName) << c.hasSample << c.playing;
    }
}

TEST(SpeakerNamingValues, ARowShowsItsSpeakersTalkSampleNameAndTheNamesOnOffer)
{
    const Suggestions attendees{true, "person.2", "The event's attendees, then names used recently", "Suggested Names"};
    const Suggestions recent{false, "clock.arrow.circlepath", "Names used recently", "Recent Names"};
    // Captions follow from the transcript. In the timed one, lines start at 0, 4 and 10 s, so the
    // first sample lasts 4 - 0 = 4 s and the second 10 - 4 = 6 s. Without a recording the caption
    // says Excerpt and gives no length, and without timestamps it gives no time either. " Ana "
    // and "Ana" count as the same name, so surrounding spaces don't matter.
    const struct {
        const char* name;
        QString transcript;
        bool recording;  // a 30 s recording beside the transcript, else none
        QStringList recentNames;
        QMap<QString, QString> names;
        int nextSamples;  // Next Sample pressed this often
        qsizetype speaker;
        RowShown shown;
    } cases[] = {
        {"timed and playable", timedTranscript(), true, {}, {}, 0, 0,
         {"Measured from the timestamps", std::nullopt, "", "", true, "Sample 1 of 3 · at 00:00:00 · 4 s", true}},
        {"the next sample", timedTranscript(), true, {}, {}, 1, 0,
         {"Measured from the timestamps", std::nullopt, "", "", true, "Sample 2 of 3 · at 00:00:04 · 6 s", true}},
        {"timed without its recording", attendedCall(), false, {"Dan"}, {{"Speaker 1", "Ana"}, {"Speaker 3", " Ana "}},
         0, 0,
         {"Measured from the timestamps", attendees, "Ana", "Same name as Speaker 3", true,
          "Excerpt 1 of 2 · at 00:00:00", true}},
        {"a single sample", kCallTranscript, false, {"Dan"}, {{"Speaker 1", "Ana"}}, 0, 1,
         {"Measured from the timestamps", recent, "", "", true, "Excerpt 1 of 1 · at 00:00:05", false}},
        {"untimed", "Call\n\nSpeaker 1: " + kLongLine + "\nSpeaker 2: Hi.\nSpeaker 1: " + kLongLine.left(60) + "\n", false, {}, {}, 0, 0,
         {"Estimated from the length of the text", std::nullopt, "", "", true, "Excerpt 1 of 2", true}},
    };
    // A new rig for each case keeps recent names and files from leaking into the next one, where a
    // leftover name would turn "no suggestions" into "Recent Names".
    for (const auto& c : cases) {
        SpeakerNamingRig rig;
        rig.recentNames.add(c.recentNames);
        SpeakerNamingRig::write(rig.transcriptPath(), c.transcript.toUtf8());
        if (c.recording)
            SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
        const auto model = rig.model(rig.transcriptPath(), c.recording ? rig.audioPath() : rig.path(kMissing));
        // Stops the test before an index past the end is used, should a transcript give fewer
        // speakers than its case expects.
        ASSERT_GT(model->speakers().size(), c.speaker) << c.name;
        const SpeakerNamingModel::Speaker& speaker = model->speakers()[c.speaker];
        model->setNames(c.names);
        for (int press = 0; press < c.nextSamples; ++press)
            model->showNextSample(speaker);
        // Taken after the names and the presses, because the values are a snapshot and don't
        // follow later changes.
        const SpeakerNamingRow::Values values = SpeakerNamingRow::values(*model, speaker);
        EXPECT_EQ(rowShown(values), c.shown) << c.name;
        EXPECT_EQ(values.nameLabel, "Name of " + speaker.label) << c.name;
        // Completes the row comparison above, which only knows that a sample exists.
        EXPECT_EQ(values.sample, model->currentSample(speaker)) << c.name;
        EXPECT_TRUE(values.quote.startsWith(QChar(0x201C)) && values.quote.endsWith(QChar(0x201D))) << c.name;
    }

    // The share of the talk only beside other speakers.
    SpeakerNamingRig rig;
    // One recording serves both transcripts; only the text is rewritten, and a new model reads it
    // on each pass. With two speakers, Speaker 1 has 20 of 30 s, which rounds to 67%. Alone, the
    // same speaker has the whole 30 s in a single turn and no share is shown.
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    for (const bool two : {true, false}) {
        SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript(two).toUtf8());
        const auto model = rig.model();
        EXPECT_EQ(SpeakerNamingRow::values(*model, model->speakers()[0]).stats,
                  two ? "2 turns · about 20 s · 67% of the talk" : "1 turns · about 30 s");
    }
}

TEST(SpeakerNamingValues, TheSheetShowsTheLoadItsSpeakersOrWhyThereIsNothingToName)
{
    const QString unlabelledDetail = "Turn on “Identify speakers” or “I'm the only one speaking into my microphone” in "
                                     "Settings → Transcription, then transcribe the recording again.";
    const QString read = "Read what each speaker said, then type their name. A name left empty keeps its label; "
                         "speakers given the same name are merged.";
    // The number in the parts is the count of speakers to list, 0 until there are some. The flag
    // after it is true just where there is nothing to name. Saving needs a name that changes
    // something: "Ben" for Speaker 2 does, while " Speaker 2 " is the label itself once trimmed.
    const struct {
        const char* name;
        std::optional<QString> transcript;
        Loading loading;
        QMap<QString, QString> names;
        SpeakerNamingView::Parts parts;
        bool canSave;
    } cases[] = {
        {"loading", kCallTranscript, Loading::inBackground, {},
         {Content::loading, kCallName, "", "", "", "", std::nullopt, 0, false}, false},
        {"no transcript", std::nullopt, Loading::atOnce, {},
         {Content::failed, kCallName, "", "exclamationmark.triangle", "The transcript couldn't be opened",
          "“" + kCallName + ".txt” wasn't found.", std::nullopt, 0, true},
         false},
        {"no labels", QString("Call\n\n[00:00:00] Just words.\n"), Loading::atOnce, {},
         {Content::unlabelled, kCallName, "", "person.crop.circle.badge.questionmark",
          "This transcript has no speaker labels", unlabelledDetail, std::nullopt, 0, true},
         false},
        {"speakers without the recording", kCallTranscript, Loading::atOnce, {},
         {Content::speakers, kCallName, read, "", "", "",
          "The recording “Missing.m4a” wasn't found, so samples can't be played. You can still name the speakers.", 3,
          false},
         false},
        {"a speaker renamed", kCallTranscript, Loading::atOnce, {{"Speaker 2", "Ben"}},
         {Content::speakers, kCallName, read, "", "", "",
          "The recording “Missing.m4a” wasn't found, so samples can't be played. You can still name the speakers.", 3,
          false},
         true},
        {"a name that is the label", kCallTranscript, Loading::atOnce, {{"Speaker 2", " Speaker 2 "}},
         {Content::speakers, kCallName, read, "", "", "",
          "The recording “Missing.m4a” wasn't found, so samples can't be played. You can still name the speakers.", 3,
          false},
         false},
    };
    for (const auto& c : cases) {
        SpeakerNamingRig rig;
        if (c.transcript)
            SpeakerNamingRig::write(rig.transcriptPath(), c.transcript->toUtf8());
        // For the background case the values below are read before the event loop has run again,
        // so the sheet is still caught in its loading state.
        const auto model = rig.model(rig.transcriptPath(), rig.path(kMissing), c.loading);
        model->setNames(c.names);
        const SpeakerNamingView::Values values = SpeakerNamingView::values(*model);
        EXPECT_EQ(values.parts.content, c.parts.content) << c.name;
        EXPECT_EQ(values.parts, c.parts) << c.name;
        EXPECT_EQ(values.canSave, c.canSave) << c.name;
        // No case saves, so there is no status to show and Cancel stays available.
        EXPECT_EQ(values.status, std::nullopt) << c.name;
        EXPECT_TRUE(values.canCancel) << c.name;
        if (c.loading == Loading::inBackground) {
            // Spinning the event loop lets the background load deliver its result; the same model
            // then gives the speakers instead of the loading state.
            ASSERT_TRUE(spinUntil([&] { return model->isLoaded(); })) << c.name;
            EXPECT_EQ(SpeakerNamingView::values(*model).parts.content, Content::speakers) << c.name;
        }
    }
}
