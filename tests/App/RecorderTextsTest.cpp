/*
 * Puts recorder states, with and without a detected call, into RecorderTexts and compares the
 * wording, symbols and tint that come out. The first test goes through Situation and textsIn,
 * which gather four answers into one Texts value so that a row is compared as a whole. The second
 * fills RecorderTexts directly and looks at the menu bar's symbol and tint. Both are tables, and a
 * failing row doesn't stop the rows after it.
 */
#include "App/RecorderTexts.h"
#include "AppModelRig.h"
#include "Support/QtPrinters.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using test::meetingIn;

// A Zoom call matched to a calendar event. The event's title takes over the header's title and the
// app's name moves to the subtitle, while the status line goes on naming Zoom.
DetectedMeeting weeklySync()
{
    DetectedMeeting meeting = meetingIn("zoom");
    meeting.eventTitle = QStringLiteral("Weekly sync");
    return meeting;
}

// A browser call whose service is known: the texts then name both, as in "Google Meet in Google
// Chrome in progress".
DetectedMeeting identifiedMeet()
{
    DetectedMeeting meeting = meetingIn("chrome");
    meeting.service = WebMeetingService::googleMeet;
    return meeting;
}

// The two flags come last and default to false, so a row names them only when it needs them. The
// name is what a failing row prints.
struct Situation {
    const char* name;
    State state;
    std::optional<DetectedMeeting> meeting;
    bool keptTracks = false;
    bool transcribing = false;
};

// The field order is the order of the expected values in the table and of the answers in textsIn.
// All are strings, so swapping two would still compile.
struct Texts {
    QString status;
    QString symbol;
    QString title;
    QString subtitle;
    bool operator==(const Texts&) const = default;
};

// May stay in the unnamed namespace because Texts is declared there too, and that is where
// argument-dependent lookup searches.
void PrintTo(const Texts& texts, std::ostream* out)
{
    *out << "{" << texts.status.toStdString() << " | " << texts.symbol.toStdString() << " | "
         << texts.title.toStdString() << " | " << texts.subtitle.toStdString() << "}";
}

// The folder is given with a slash at its end, while the saved rows expect the bare name "Calls"
// as their subtitle.
Texts textsIn(const Situation& situation)
{
    const RecorderTexts texts{situation.state, situation.meeting, situation.keptTracks, situation.transcribing,
                              QStringLiteral("/home/ana/Calls/")};
    return {texts.statusText(), texts.symbol(), texts.title(), texts.subtitle()};
}

// The status line and the header are chosen separately. In the last row a call and a transcription
// are both there after a save: the status names the call, which goes before "Transcribing…", while
// symbol, title and subtitle still tell of the saved recording. In the same way, starting keeps
// the title and symbol of the call and changes only the status and the subtitle.
TEST(RecorderTexts, StatusAndRecorderHeaderFollowTheStateAndTheCall)
{
    // Taken once and used for both the state and the expected text, so a minute that turns during
    // the test can't part them. The time is formatted by the default locale, as its short form
    // differs from one system to another.
    const QDateTime since = QDateTime::currentDateTime();
    const QString time = QLocale().toString(since.time(), QLocale::ShortFormat);
    const struct {
        Situation situation;
        Texts texts;
    } cases[] = {
        {{"idle, nothing", State::idle(), std::nullopt},
         {"Waiting for a call", "waveform", "Ready to record", "Your microphone + system audio"}},
        {{"idle with a Zoom call", State::idle(), meetingIn("zoom")},
         {"Zoom meeting in progress", "person.2.wave.2.fill", "Zoom meeting started", "Record this call?"}},
        {{"idle with a matched event", State::idle(), weeklySync()},
         {"Zoom meeting in progress", "person.2.wave.2.fill", "Weekly sync", "Zoom meeting started. Record it?"}},
        {{"idle with a browser call", State::idle(), identifiedMeet()},
         {"Google Meet in Google Chrome in progress", "person.2.wave.2.fill", "Google Meet started",
          "Record this call in Google Chrome?"}},
        {{"starting keeps the idle title", State::starting(), meetingIn("zoom")},
         {"Starting…", "person.2.wave.2.fill", "Zoom meeting started", "Starting…"}},
        {{"recording a call", State::recording(since), meetingIn("zoom")},
         {"Recording since " + time, "record.circle.fill", "Recording", "Zoom meeting · stops when the call ends"}},
        {{"recording without a call", State::recording(since), std::nullopt},
         {"Recording since " + time, "record.circle.fill", "Recording", "Press Stop when you're done"}},
        {{"saving", State::saving(), std::nullopt},
         {"Saving the recording…", "square.and.arrow.down", "Saving…", "This takes a few seconds"}},
        {{"saved", State::saved("/home/ana/Calls/a.m4a"), std::nullopt},
         {"Waiting for a call", "checkmark.circle.fill", "Recording saved", "Calls"}},
        {{"a failed start", State::failed("No microphone."), std::nullopt},
         {"Waiting for a call", "exclamationmark.triangle.fill", "Recording couldn't start", "Nothing was recorded"}},
        {{"a failed save with kept tracks", State::failed("The disk is full."), std::nullopt, true},
         {"Waiting for a call", "exclamationmark.triangle.fill", "Recording couldn't be saved",
          "Its tracks are kept: nothing is lost"}},
        {{"a transcription running", State::idle(), std::nullopt, false, true},
         {"Transcribing…", "waveform", "Ready to record", "Your microphone + system audio"}},
        {{"a call wins over a transcription", State::saved("/home/ana/Calls/a.m4a"), meetingIn("zoom"), false, true},
         {"Zoom meeting in progress", "checkmark.circle.fill", "Recording saved", "Calls"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsIn(c.situation), c.texts) << c.situation.name;
}

// A call changes the symbol only where the state has none of its own: saved gives "waveform"
// without a call and "waveform.circle.fill" with one, while starting and recording keep theirs
// during a call. The tint comes from the state: green for saved, red for failed and recording, the
// accent otherwise.
TEST(RecorderTexts, MenuBarSymbolAndTint)
{
    // Read from the running application's palette instead of being written as a fixed colour, so
    // the expectation holds under whatever theme the test runs in.
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    const struct {
        State state;
        bool call;
        QString symbol;
        QColor tint;
    } cases[] = {
        {State::idle(), false, "waveform", accent},
        {State::saved("/r/a.m4a"), true, "waveform.circle.fill", QColor(Qt::green)},
        {State::saved("/r/a.m4a"), false, "waveform", QColor(Qt::green)},
        {State::failed("x"), true, "waveform.circle.fill", QColor(Qt::red)},
        {State::starting(), true, "ellipsis.circle", accent},
        {State::saving(), false, "ellipsis.circle", accent},
        {State::recording(QDateTime::currentDateTime()), true, "record.circle.fill", QColor(Qt::red)},
    };
    for (const auto& c : cases) {
        RecorderTexts texts;
        texts.state = c.state;
        // Only whether there is a meeting varies here; every row with a call uses the same Zoom
        // meeting.
        texts.meeting = c.call ? std::optional(meetingIn("zoom")) : std::nullopt;
        // The state is printed as its number, together with the call flag, to tell apart rows that
        // share a state.
        EXPECT_EQ(texts.menuBarSymbol(), c.symbol) << int(c.state.kind) << c.call;
        EXPECT_EQ(texts.tint(), c.tint) << int(c.state.kind);
    }
}

} // namespace
} // namespace pm
