/*
 * Checks the update window in three layers: the state computed from a phase, the recorder and a
 * job flag; the view that draws such a state; and the controller that opens one window over an
 * updater. The helpers build states and read back what a rendered window shows as plain values, so
 * tables of cases can be compared with them. View tests pass a phase through the state into
 * render() and then look at child widgets, while the controller test lets a feed drive the
 * updater. What comes out of the view by button, key or link is counted with signal spies or
 * collected by a callback.
 */
#include "Support/FocusWalk.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/KeyboardAccess.h"
#include "UI/StatusLabel.h"
#include "Update/UpdateView.h"
#include "Update/UpdateWindowController.h"
#include "UpdaterRig.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace pm;
using test::releaseOf;
using Phase = UpdatePhase;
using Recorder = AppModel::RecorderState::Kind;
using Action = UpdateViewState::Button::Action;

namespace {

// Spelled out as literals, so a changed wording fails the state test and, in the drawn cases, both
// the list of label texts and the note.
const QString kTranscribing =
    "Relaunching stops the transcription or analysis in progress. You can start it again afterwards.";
const QString kRecording = "Parleyminder can relaunch once the recording is stopped and saved.";

// Cases built from releaseOf() alone expect the notes pane to be hidden; a case that needs it
// visible sets its Markdown here.
AppRelease withNotes(const QString& notes)
{
    AppRelease release = releaseOf("0.3.0");
    release.notes = notes;
    return release;
}

// The last argument is the version the user runs, which is why messages say "You have 0.2.0". The
// defaults, an idle recorder and no running job, are the combination that lets an install go ahead
// without a relaunch note.
UpdateViewState stateOf(const Phase& phase, Recorder recorder = Recorder::idle, bool isWorking = false)
{
    return UpdateViewState(phase, recorder, isWorking, "0.2.0");
}

// What a person sees: the texts of the visible labels, in layout order.
QStringList visibleTexts(const QWidget& window)
{
    QStringList texts;
    // isVisibleTo() asks whether a label would show if the window did, so this also works before
    // the window is shown and leaves out labels hidden with their parent. findChildren() walks the
    // object tree depth first, so the order matches the layout only as long as the labels are
    // added in that order.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

// A button reduced to comparable values, so one EXPECT_EQ covers the titles, the order and the
// enabled state of the whole row.
struct ShownButton {
    QString title;
    bool isEnabled;
    bool operator==(const ShownButton&) const = default;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ShownButton.
// A failure then reads "Install and Relaunch (disabled)" instead of a dump of bytes.
void PrintTo(const ShownButton& button, std::ostream* out)
{
    *out << button.title.toStdString() << (button.isEnabled ? "" : " (disabled)");
}

QList<ShownButton> visibleButtons(const QWidget& window)
{
    QList<ShownButton> buttons;
    // Hidden buttons are skipped but disabled ones are kept, because a disabled Install button is
    // something the tests expect to see.
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisibleTo(&window))
            buttons.append({button->text(), button->isEnabled()});
    return buttons;
}

// The visible pieces that reach past the window's edge or are squeezed below what they need.
QStringList clippedPieces(const QWidget& window)
{
    QStringList clipped;
    for (const QWidget* piece : window.findChildren<QWidget*>()) {
        // A child that is a window of its own has its own place on the screen and isn't bound by
        // this window's edges.
        if (!piece->isVisibleTo(&window) || piece->isWindow())
            continue;
        // A child's position is relative to its direct parent, so it is mapped to the window
        // before the two rectangles can be compared.
        const QRect area(piece->mapTo(&window, QPoint(0, 0)), piece->size());
        // A scroll area scrolls what doesn't fit; anything else must get the height it asks for.
        const bool scrolls = piece->inherits("QAbstractScrollArea") || piece->parentWidget()->inherits("QAbstractScrollArea");
        // Three cases: a scroll area or its direct child needs nothing, a wrapping piece needs the
        // height for the width it really got, and the rest need their minimum hint. A label that
        // wraps to 40 pixels at its present width but is only 20 high is therefore reported, even
        // when its minimum hint is smaller. parentWidget() can't be null here, as each piece is a
        // descendant of the window.
        const int needed = scrolls                      ? 0
                           : piece->hasHeightForWidth() ? piece->heightForWidth(piece->width())
                                                        : piece->minimumSizeHint().height();
        // Reaching one pixel past the edge is enough to be listed. The class and object name go
        // into the list so that a failed comparison with an empty list says which piece it was.
        if (!window.rect().contains(area) || piece->height() < needed)
            clipped.append(QString::fromLatin1(piece->metaObject()->className()) + " " + piece->objectName());
    }
    return clipped;
}

const StatusLabel* relaunchNote(const QWidget& window)
{
    // Takes the first StatusLabel in the tree, so it relies on the relaunch note being that one. A
    // missing note and a hidden one both come back as null.
    const StatusLabel* note = window.findChild<StatusLabel*>();
    return note && note->isVisibleTo(&window) ? note : nullptr;
}

// A window drawn offscreen at its real size.
struct Drawn {
    // The link callback is left empty, since no test that draws through this struct clicks a link.
    UpdateView view{{}};
    explicit Drawn(const UpdateViewState& state, const QString& screenshot)
    {
        // The state goes in before the window is shown, and the picture is taken after, so the
        // screenshot and the later measurements see the laid-out contents of this state.
        view.render(state);
        view.show();
        test::saveScreenshot(view, screenshot);
    }
};

} // namespace

TEST(UpdateViewState, GivesEachPhaseItsTitleMessageAndButtons)
{
    const AppRelease release = releaseOf("0.3.0");
    // The phase is handed over ready-made, so nothing here compares versions with the running
    // system; 2.99 only has to turn up again in the title and message.
    AppRelease newerSystem = release;
    newerSystem.minimumSystemVersion = "2.99";
    struct Case {
        Phase phase;
        QString title;
        // An empty optional expects no message at all, which differs from an empty text.
        std::optional<QString> message;
        // Order counts: Cancel comes before Install, and the recorder test below relies on Install
        // being last.
        QList<Action> buttons;
        bool canInstall;
    };
    const Case cases[] = {
        {Phase::checking(), "Checking for updates…", {}, {Action::cancel}, false},
        {Phase::upToDate(), "Parleyminder is up to date", "Parleyminder 0.2.0 is the latest version.", {Action::ok}, false},
        {Phase::available(release), "A new version of Parleyminder is available",
         "Parleyminder 0.3.0 is available. You have 0.2.0.", {Action::cancel, Action::install}, true},
        {Phase::needsNewerSystem(newerSystem), "Parleyminder 0.3.0 needs a newer version of Linux",
         "It requires Linux 2.99 or later. Parleyminder 0.2.0 keeps working on this computer.", {Action::ok}, false},
        {Phase::downloading(release, 1, 2), "Downloading Parleyminder 0.3.0…", {}, {Action::cancel, Action::install},
         false},
        {Phase::preparing(release), "Installing Parleyminder 0.3.0…", {}, {Action::cancel, Action::install}, false},
        {Phase::ready(release), "Parleyminder 0.3.0 is ready to install",
         "It's downloaded and checked. Parleyminder relaunches once it's installed.",
         {Action::cancel, Action::install}, true},
        {Phase::failed("Couldn't check for updates", "The server is gone."), "Couldn't check for updates",
         "The server is gone.", {Action::ok}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const UpdateViewState state = stateOf(c.phase);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.message, c.message);
        QList<Action> actions;
        for (const UpdateViewState::Button& button : state.buttons) {
            actions.append(button.action);
            // Return and Escape: OK and Install are the default, Cancel answers Escape.
            EXPECT_EQ(button.isDefault, button.action != Action::cancel);
            EXPECT_EQ(button.isCancel, button.action == Action::cancel);
            // Reads as "if this is Install, it must be enabled exactly when canInstall". While
            // downloading, Cancel gives true || false and has to be enabled; Install gives false
            // || false and has to be disabled.
            EXPECT_EQ(button.isEnabled, button.action != Action::install || c.canInstall);
        }
        EXPECT_EQ(actions, c.buttons);
        EXPECT_EQ(state.canInstall, c.canInstall);
    }
}

// Only an idle recorder or a saved recording lets the install go ahead. A running job changes the
// note and nothing else, and the recorder's note wins over it: starting with a job running expects
// the recording text, not the transcription one.
TEST(UpdateViewState, TheRecorderHoldsInstallingBackAndRunningJobsOnlyWarn)
{
    const AppRelease release = releaseOf("0.3.0");
    struct Case {
        Recorder recorder;
        bool isWorking;
        std::optional<QString> note;
        bool canInstall;
    };
    const Case cases[] = {
        {Recorder::idle, false, {}, true},          {Recorder::saved, true, kTranscribing, true},
        {Recorder::recording, false, kRecording, false}, {Recorder::starting, true, kRecording, false},
        {Recorder::saving, false, kRecording, false},
    };
    // These are the two phases that allow installing with an idle recorder, so a false canInstall
    // here can only come from the recorder.
    for (const Phase& phase : {Phase::available(release), Phase::ready(release)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.recorder));
            const UpdateViewState state = stateOf(phase, c.recorder, c.isWorking);
            EXPECT_EQ(state.relaunchNote, c.note);
            EXPECT_EQ(state.canInstall, c.canInstall);
            // The flag and the button are separate values in the state and have to agree; the last
            // button is Install in both phases.
            EXPECT_EQ(state.buttons.constLast().isEnabled, c.canInstall);
        }
    }
}

TEST(UpdateViewState, CountsTheDownloadAgainstItsTotalOrAloneWithoutOne)
{
    const AppRelease release = releaseOf("0.3.0");
    struct Case {
        qint64 received;
        qint64 total;
        // Value, maximum and accessible name. A maximum of 0 stands for an unknown total, which
        // QProgressBar draws as a busy indicator when its minimum is 0 too.
        UpdateViewState::Bar bar;
        QString count;
    };
    // The text uses decimal units: 3'200'000 bytes is 3.2 MB. When 9'000'000 bytes arrive against
    // a stated total of 8'000'000, the bar stops at its maximum while the text keeps the true
    // count, "9 MB of 8 MB". Without a total the bar drops the received bytes and only the text
    // shows them.
    const Case cases[] = {
        {0, 8'000'000, {0, 8'000'000, "Download"}, "Zero KB of 8 MB"},
        {3'200'000, 8'000'000, {3'200'000, 8'000'000, "Download"}, "3.2 MB of 8 MB"},
        {3'200'000, 0, {0, 0, "Download"}, "3.2 MB"},
        {9'000'000, 8'000'000, {8'000'000, 8'000'000, "Download"}, "9 MB of 8 MB"},
    };
    for (const Case& c : cases) {
        const UpdateViewState state = stateOf(Phase::downloading(release, c.received, c.total));
        EXPECT_EQ(state.bar, c.bar) << c.count.toStdString();
        EXPECT_EQ(state.count, c.count);
    }
}

TEST(UpdateView, DrawsEachPhaseWithItsOwnPieces)
{
    const AppRelease release = releaseOf("0.3.0");
    struct Case {
        QString name;
        UpdateViewState state;
        // The full list of visible texts, so a stray label fails as well as a missing one. "What's
        // New" belongs to it only with notes, and a relaunch note comes last and appears both here
        // and in the note field.
        QStringList texts;
        QList<ShownButton> buttons;
        std::optional<QString> note;
        bool hasNotes;
        // Empty means the bar is hidden, while {0, 0} means it is visible and busy, as in checking
        // and preparing.
        std::optional<std::pair<int, int>> bar;  // value, maximum
    };
    const Case cases[] = {
        {"checking", stateOf(Phase::checking()), {"Checking for updates…"}, {{"Cancel", true}}, {}, false,
         std::pair{0, 0}},
        {"up-to-date", stateOf(Phase::upToDate()),
         {"Parleyminder is up to date", "Parleyminder 0.2.0 is the latest version."}, {{"OK", true}}, {}, false, {}},
        {"available-transcribing", stateOf(Phase::available(withNotes("**Fixes**")), Recorder::idle, true),
         {"A new version of Parleyminder is available", "Parleyminder 0.3.0 is available. You have 0.2.0.",
          "What's New", kTranscribing},
         {{"Cancel", true}, {"Install and Relaunch", true}}, kTranscribing, true, {}},
        {"available-plain", stateOf(Phase::available(release)),
         {"A new version of Parleyminder is available", "Parleyminder 0.3.0 is available. You have 0.2.0."},
         {{"Cancel", true}, {"Install and Relaunch", true}}, {}, false, {}},
        {"downloading-zero", stateOf(Phase::downloading(release, 0, 8'000'000)),
         {"Downloading Parleyminder 0.3.0…", "Zero KB of 8 MB"},
         {{"Cancel", true}, {"Install and Relaunch", false}}, {}, false, std::pair{0, 8'000'000}},
        {"downloading", stateOf(Phase::downloading(release, 3'200'000, 8'000'000)),
         {"Downloading Parleyminder 0.3.0…", "3.2 MB of 8 MB"},
         {{"Cancel", true}, {"Install and Relaunch", false}}, {}, false, std::pair{3'200'000, 8'000'000}},
        {"downloading-no-total", stateOf(Phase::downloading(release, 3'200'000, 0)),
         {"Downloading Parleyminder 0.3.0…", "3.2 MB"},
         {{"Cancel", true}, {"Install and Relaunch", false}}, {}, false, std::pair{0, 0}},
        {"downloading-over", stateOf(Phase::downloading(release, 9'000'000, 8'000'000)),
         {"Downloading Parleyminder 0.3.0…", "9 MB of 8 MB"},
         {{"Cancel", true}, {"Install and Relaunch", false}}, {}, false, std::pair{8'000'000, 8'000'000}},
        {"preparing", stateOf(Phase::preparing(release)), {"Installing Parleyminder 0.3.0…"},
         {{"Cancel", true}, {"Install and Relaunch", false}}, {}, false, std::pair{0, 0}},
        {"ready-recording", stateOf(Phase::ready(release), Recorder::recording),
         {"Parleyminder 0.3.0 is ready to install",
          "It's downloaded and checked. Parleyminder relaunches once it's installed.", kRecording},
         {{"Cancel", true}, {"Install and Relaunch", false}}, kRecording, false, {}},
        {"failed", stateOf(Phase::failed("Parleyminder 0.3.0 couldn't be installed", "The folder is read-only.")),
         {"Parleyminder 0.3.0 couldn't be installed", "The folder is read-only."}, {{"OK", true}}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Made anew for each case, so no piece left visible by an earlier phase can slip into the
        // next one. The name also tells the screenshots apart.
        Drawn drawn(c.state, "update-" + c.name);
        const UpdateView& view = drawn.view;
        EXPECT_EQ(visibleTexts(view), c.texts);
        EXPECT_EQ(visibleButtons(view), c.buttons);
        const StatusLabel* note = relaunchNote(view);
        // A hidden note becomes an empty optional, so one comparison covers both whether it shows
        // and what it says.
        EXPECT_EQ(note ? std::optional(note->text()) : std::nullopt, c.note);
        EXPECT_EQ(view.notesBrowser()->isVisibleTo(&view), c.hasNotes);
        // A mismatch ends the test here, before the bar's numbers are compared and the state's
        // optional bar is dereferenced.
        ASSERT_EQ(view.bar()->isVisibleTo(&view), c.bar.has_value());
        if (c.bar) {
            // QProgressBar ignores a value beyond its maximum, so the download that exceeds its
            // total can fill the bar only because the state has already cut the value to
            // 8'000'000.
            EXPECT_EQ(std::pair(view.bar()->value(), view.bar()->maximum()), *c.bar);
            EXPECT_EQ(view.bar()->accessibleName(), c.state.bar->accessibleName);
        }
        EXPECT_EQ(view.width(), UpdateView::kContentWidth);
        EXPECT_EQ(clippedPieces(view), QStringList());
    }
}

TEST(UpdateView, NotesAreAsTallAsTheirTextUpToALimitThenScroll)
{
    QString longNotes;
    // Each line becomes a list item of its own, and forty of them are far taller than the limit,
    // whatever the font.
    for (int line = 1; line <= 40; ++line)
        longNotes += QString("- Fixed problem number %1 of a long list\n").arg(line);
    // Both ends of the range: a single word is raised to the minimum height, and the long list is
    // cut to the maximum and scrolls inside it.
    const struct {
        QString name;
        QString notes;
        int height;
    } cases[] = {
        {"short", "**Fixes**", UpdateView::kNotesMinimumHeight},
        {"long", longNotes, UpdateView::kNotesMaximumHeight},
    };
    for (const auto& c : cases) {
        Drawn drawn(stateOf(Phase::available(withNotes(c.notes))), "update-notes-" + c.name);
        EXPECT_EQ(drawn.view.notesBrowser()->height(), c.height) << c.name.toStdString();
        // Filling the browser must leave it at the top, so that reading starts at the first line
        // even when the notes scroll.
        EXPECT_EQ(drawn.view.notesBrowser()->verticalScrollBar()->value(), 0) << c.name.toStdString();
    }
    Drawn drawn(stateOf(Phase::available(withNotes("**Fixes**"))), "update-notes-bold");
    // The first block and its first fragment show that the notes were parsed as Markdown: the
    // asterisks are gone from the text and have become a bold weight.
    const QTextBlock block = drawn.view.notesBrowser()->document()->begin();
    EXPECT_EQ(block.text(), "Fixes");
    EXPECT_EQ(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(UpdateView, OpensOnlyWebAndMailLinksOfTheNotes)
{
    QList<QUrl> opened;
    // The callback only collects addresses, so the test sees what would be opened without starting
    // a browser or mail program.
    UpdateView view([&opened](const QUrl& url) { opened.append(url); });
    view.render(stateOf(Phase::available(withNotes("[site](https://example.com/notes) [mail](mailto:help@example.com) "
                                                   "[file](file:///etc/passwd) [run](javascript:alert(1)) "
                                                   "[plain](http://example.com/)"))));
    QTextBrowser& browser = *view.notesBrowser();
    QStringList anchors;
    // Links are a character format in the document, not objects, so finding them means visiting
    // each fragment of each block. A link split over two fragments would be listed twice.
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto piece = block.begin(); !piece.atEnd(); ++piece)
            if (piece.fragment().charFormat().isAnchor())
                anchors.append(piece.fragment().charFormat().anchorHref());
    // The http, https and mailto links survive. The file and javascript ones lose their address
    // but keep their words, which is why the plain text still has "file" and "run".
    EXPECT_EQ(anchors, (QStringList{"https://example.com/notes", "mailto:help@example.com", "http://example.com/"}));
    EXPECT_EQ(browser.toPlainText(), "site mail file run plain");

    // The signal is emitted by hand with addresses the rendered notes don't offer, so the check
    // made at the click is tested apart from the one made while rendering. Of these five only the
    // https and mailto addresses reach the callback.
    for (const char* address : {"https://example.com/notes", "file:///etc/passwd", "javascript:alert(1)",
                                "mailto:help@example.com", "ftp://example.com/x"})
        Q_EMIT browser.anchorClicked(QUrl(address));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://example.com/notes"), QUrl("mailto:help@example.com")}));
}

TEST(UpdateView, ATwoLineTitleGrowsTheWindowDownwardsKeepingItsTopLeft)
{
    Drawn drawn(stateOf(Phase::failed("Short", "The server is gone.")), "update-title-short");
    UpdateView& view = drawn.view;
    // The window is moved away from its first position before it is measured, so a later render
    // that placed it anew would show as a changed corner.
    view.move(120, 80);
    const QRect before = view.geometry();
    view.render(stateOf(Phase::failed("A title long enough that it has to wrap onto a second line inside the "
                                      "Software Update window",
                                      "The server is gone.")));
    test::saveScreenshot(view, "update-title-long");
    // Compared with the earlier height rather than a fixed number, since the height of a second
    // title line depends on the font.
    EXPECT_GT(view.height(), before.height());
    EXPECT_EQ(view.geometry().topLeft(), before.topLeft());
    EXPECT_EQ(view.width(), UpdateView::kContentWidth);
}

TEST(UpdateView, ReturnAndEscapeAnswerTheDefaultAndCancelButtons)
{
    UpdateView view({});
    QSignalSpy installs(&view, &UpdateView::installRequested);
    QSignalSpy closes(&view, &UpdateView::closeRequested);
    // The event goes straight to the view, which needs neither focus nor to be shown. sendEvent()
    // returns after delivery, so the spies can be read at once.
    const auto press = [&view](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    view.render(stateOf(Phase::available(releaseOf("0.3.0"))));
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    EXPECT_EQ(installs.count(), 1);
    EXPECT_EQ(closes.count(), 1);
    // Install disabled: Return does nothing; Escape still cancels.
    view.render(stateOf(Phase::preparing(releaseOf("0.3.0"))));
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    // The spies count over both renders: installs stays at 1 because the disabled default button
    // ignored Return, and closes goes from 1 to 2.
    EXPECT_EQ(installs.count(), 1);
    EXPECT_EQ(closes.count(), 2);
}

TEST(UpdateWindowController, ShowsOneWindowReusedAndReportsEveryCloseToTheUpdater)
{
    test::UpdaterRig rig;
    rig.feed = [] { return releaseOf("0.3.0"); };
    Updater& updater = rig.make();
    // The callbacks report an idle recorder and no running job, so neither can hold the install
    // back or add a note.
    UpdateWindowController controller(updater, {[] { return Recorder::idle; }, [] { return false; }, {}});
    EXPECT_EQ(controller.window(), nullptr);
    // The check starts before the window exists; its answer comes in later, while the window is
    // already open.
    updater.checkNow();
    // The argument decides about activation: false shows the window without taking the focus, true
    // clears that attribute again on the same window.
    controller.show(false);
    UpdateView* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Software Update");
    const QRect screen = window->screen()->availableGeometry();
    // center() works in whole pixels, so an odd and an even width can differ by one even when the
    // window is centred.
    EXPECT_LE(std::abs(window->geometry().center().x() - screen.center().x()), 1);
    // Waits for the feed's answer, without which the title would still be the one for checking.
    ASSERT_TRUE(rig.settles());
    EXPECT_EQ(visibleTexts(*window).constFirst(), "A new version of Parleyminder is available");

    // Closing the window itself, not through the controller, must also put the updater back to
    // idle. The next show() then reads "Checking for updates…" instead of the old offer.
    window->close();
    EXPECT_EQ(updater.phase(), UpdatePhase::idle());
    controller.show(true);
    // The same pointer as before: closing hides the window and doesn't delete it, so it can be
    // shown again.
    EXPECT_EQ(controller.window(), window);
    EXPECT_FALSE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(visibleTexts(*window).constFirst(), "Checking for updates…");
    controller.close();
    EXPECT_FALSE(window->isVisible());
}

// The window in each phase walked with Tab in both palettes; Space and Return press the
// focused button, Ctrl+W closes the window.
TEST(UpdateView, EachPhaseIsWalkedAndPressedFromTheKeyboard)
{
    KeyboardAccess::install();
    const struct {
        const char* name;
        Phase phase;
        QString button;
        // The signal is kept as a name because the spy for it is built from text further down.
        const char* signal;
    } cases[] = {
        {"available, Install", Phase::available(withNotes("A [note](https://example.com).")), "Install and Relaunch",
         "installRequested"},
        {"available, Cancel", Phase::available(withNotes("")), "Cancel", "closeRequested"},
        {"up to date, OK", Phase::upToDate(), "OK", "closeRequested"},
    };
    for (const test::Look look : {test::Look::light, test::Look::dark}) {
        // Lives for a whole pass of the outer loop, so each view made inside it is built and
        // walked in that look.
        const test::LookPalette palette(look);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + test::nameOf(look) + ", key " + std::to_string(key));
                // A fresh view for each of the twelve combinations of look, key and button, so
                // focus and visibility never carry over from the press before.
                UpdateView view{[](const QUrl&) {}};
                view.render(stateOf(c.phase));
                ASSERT_TRUE(test::showActive(view));
                const test::FocusWalk walk(view);
                EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
                EXPECT_EQ(walk.lookFaults(), QStringList());
                // Searched by visible text, since a view can also hold buttons that the present
                // phase hides.
                QPushButton* button = nullptr;
                for (QPushButton* found : view.findChildren<QPushButton*>()) {
                    if (found->isVisible() && found->text() == c.button)
                        button = found;
                }
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(test::FocusWalk::tabTo(*button));
                // The text form of what the SIGNAL macro produces: a leading "2" and the
                // signature, here for example "2installRequested()".
                QSignalSpy pressed(&view, QByteArray("2") + c.signal + "()");
                test::FocusWalk::press(key);
                EXPECT_EQ(pressed.count(), 1);
                // closed differs from closeRequested: a button only asks for the closing, and this
                // signal tells that the window has gone.
                QSignalSpy closed(&view, &UpdateView::closed);
                // The window is shown and made active again, so that Ctrl+W reaches it whatever
                // the button press did.
                ASSERT_TRUE(test::showActive(view));
                test::FocusWalk::press(Qt::Key_W, Qt::ControlModifier);
                EXPECT_FALSE(view.isVisible());
                EXPECT_EQ(closed.count(), 1);
            }
        }
    }
}
