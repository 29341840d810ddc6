// Each recorder state drawn offscreen as the panel shows it, without an icon theme and with one:
// every symbol draws something, every button and line of text is shown whole, and what cannot
// fit is cut visibly with the whole text on hover. With PM_SCREENSHOTS set, each look is saved.

#include "UI/RecorderPanelController.h"

#include "PanelRig.h"
#include "Support/IconThemeScope.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/CopyButton.h"
#include "UI/FloatingPanel.h"
#include "UI/ModelPicker.h"
#include "UI/PanelHeaderButton.h"
#include "UI/RecorderPanelState.h"
#include "UI/Symbol.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using State = AppModel::RecorderState;
using TState = AppModel::TranscriptionState;

namespace {

// Sixty characters, as a calendar might name a meeting.
const QString kLongTitle = QStringLiteral("Quarterly roadmap review with design, sales and support team");

// Each look gets its own Shown, so nothing set for one state carries over to the next. Members are
// destroyed in reverse order, so the controller goes first, while the rig and the defaults it was
// built with still exist.
struct Shown {
    PanelRig rig;
    std::shared_ptr<UserDefaults> defaults = freshSuite();
    std::unique_ptr<RecorderPanelController> controller;

    // The baseline is an acknowledged notice and no consent message, set before the controller is
    // built. The looks that need either row turn it back on themselves, as "recording" and
    // "recording-notice" do.
    Shown()
    {
        rig.model().settings().setRecordingNoticeAcknowledged(true);
        rig.model().settings().setShowConsentMessage(false);
        controller = std::make_unique<RecorderPanelController>(rig.model(), rig.states().panel, rig.allOperations(), rig.services,
                                                               *defaults);
    }
    AppModel& model() { return rig.model(); }
    PublishedStates& states() { return rig.states(); }
    FloatingPanel& panel() const { return *controller->panel(); }
};

// The end time, progress, file and message are filled whatever the kind, so two looks built from
// this differ by their kind alone.
TState transcription(TState::Kind kind)
{
    TState state;
    state.kind = kind;
    state.until = QDateTime::fromSecsSinceEpoch(1790000007, Qt::UTC);
    state.progress = TranscriptionProgress::transcribingParts(1, 4);
    state.url = QStringLiteral("/recordings/2026-12-16 Standup.txt");
    state.message = QStringLiteral("Gemini refused the key: it isn't valid for this project.");
    state.settingsTab = SettingsNavigation::Tab::models;
    return state;
}

// The state and the transcription must carry the same recording path, since transcriptions are
// stored by path. With nullopt none is stored at all, which is a look of its own.
void saved(Shown& shown, std::optional<TState::Kind> transcribed)
{
    shown.states().recorder.setState(State::saved(kSavedRecording));
    if (transcribed)
        shown.states().transcriptions.setTranscription(kSavedRecording, transcription(*transcribed));
}

// The name goes into both the screenshot's file name and the failure text, so it has to be unique.
// A row added here is checked by both theme tests without further code.
const struct Look {
    const char* name;
    std::function<void(Shown&)> arrange;
} kLooks[] = {
    {"idle", [](Shown&) {}},
    {"idle-calendar-call",
     [](Shown& shown) {
         DetectedMeeting call = meetingIn(QStringLiteral("zoom"));
         call.eventTitle = kLongTitle;
         shown.states().call.setCurrentMeeting(call);
     }},
    {"starting", [](Shown& shown) { shown.states().recorder.setState(State::starting()); }},
    {"recording",
     [](Shown& shown) {
         // The constructor turned the consent message off. Here it is on together with the long
         // title, to make the recording look as crowded as it gets in this table.
         shown.model().settings().setShowConsentMessage(true);
         shown.states().recorder.setRecordingTitle(kLongTitle);
         // Starting at the rig clock's own now keeps the timer at 0:00:00, whatever the time of
         // the run.
         shown.states().recorder.setState(State::recording(shown.rig.clock.now()));
     }},
    {"recording-notice",
     [](Shown& shown) {
         shown.model().settings().setRecordingNoticeAcknowledged(false);
         shown.states().recorder.setState(State::recording(shown.rig.clock.now()));
     }},
    {"saving", [](Shown& shown) { shown.states().recorder.setState(State::saving()); }},
    {"saved", [](Shown& shown) { saved(shown, std::nullopt); }},
    {"saved-countdown", [](Shown& shown) { saved(shown, TState::Kind::countdown); }},
    {"saved-running", [](Shown& shown) { saved(shown, TState::Kind::running); }},
    {"saved-done", [](Shown& shown) { saved(shown, TState::Kind::done); }},
    {"saved-failed", [](Shown& shown) { saved(shown, TState::Kind::failed); }},
    {"saved-cancelled", [](Shown& shown) { saved(shown, TState::Kind::cancelled); }},
    {"saved-discard-question",
     [](Shown& shown) {
         // The saved state has to come first: a change of recorder state closes an open question,
         // so asking before it would leave the plain saved look.
         saved(shown, std::nullopt);
         shown.controller->panelState().confirmDiscard();
     }},
    {"saved-renaming",
     [](Shown& shown) {
         // As with the question, the editor opens after the state is set, because a state change
         // closes it.
         saved(shown, std::nullopt);
         shown.controller->panelState().editTitle(kLongTitle);
     }},
    {"failed-start",
     [](Shown& shown) { shown.states().recorder.setState(State::failed(QStringLiteral("The microphone is busy."))); }},
    {"failed-save",
     [](Shown& shown) {
         // Kept tracks add a second button, Show Raw Tracks, beside Dismiss, so this look tests a
         // fuller row than "failed-start".
         shown.states().recorder.setKeptTracks(QStringLiteral("/recordings/tracks"));
         shown.states().recorder.setState(State::failed(QStringLiteral("The mix couldn't be written: the disk is full.")));
     }},
    {"warnings",
     [](Shown& shown) {
         // The recorder stays idle here. The action matters because it gives the warning a button,
         // whose text is then measured too.
         const AppWarning::Action fix = AppWarning::Action::settings(SettingsNavigation::Tab::transcription);
         shown.states().recorder.setWarnings({AppWarning::make(QStringLiteral("No model can transcribe."), fix)});
     }},
};

// A null pixmap becomes a null image with width and height 0, so hasDrawnPixel finds no pixel in
// it and reports the symbol as blank.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Some pixel is drawn; a symbol may be tinted in a half-transparent colour.
bool hasDrawnPixel(const QImage& image)
{
    // Alpha runs from 0 to 255. A half-transparent tint is near 128 and counts, while a faint
    // trace of 32 or less doesn't.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 32)
                return true;
    return false;
}

// Something is drawn in the square at the centre: not every pixel there is the same.
bool drawsInTheMiddle(QWidget& widget, int side)
{
    // A grabbed widget includes its background, so alpha says nothing here and colours are
    // compared instead. For an image 40 wide and a side of 8 the square starts at 20 - 4 = 16 and
    // ends at 23. The image must be at least as large as the square, or pixels outside it would be
    // read.
    const QImage image = imageOf(widget.grab());
    const QRect middle(image.width() / 2 - side / 2, image.height() / 2 - side / 2, side, side);
    const QRgb first = image.pixel(middle.topLeft());
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The symbols of the look that draw nothing, by what shows them.
QStringList blankSymbols(const QWidget& panel)
{
    QStringList blank;
    // A label without the symbol property returns an invalid QVariant and is skipped, so ordinary
    // text labels aren't reported as blank.
    for (QLabel* label : shown<QLabel>(&panel)) {
        const QVariant name = label->property(Symbol::kProperty);
        if (name.isValid() && !hasDrawnPixel(imageOf(label->pixmap())))
            blank.append(QStringLiteral("label ") + name.toString());
    }
    // These buttons are judged by how they look when drawn, not by their icon. Only the central 8
    // by 8 pixels are read, which leaves out whatever is drawn near the edge.
    for (PanelHeaderButton* button : shown<PanelHeaderButton>(&panel))
        if (!drawsInTheMiddle(*button, 8))
            blank.append(QStringLiteral("header button ") + button->systemImage());
    for (CopyButton* button : shown<CopyButton>(&panel))
        if (!drawsInTheMiddle(*button, 8))
            blank.append(QStringLiteral("copy button ") + button->systemImage());
    // The buttons that must carry an icon are picked by text or accessible name. If one of the
    // three is renamed, its symbol is no longer checked here and nothing fails.
    for (QAbstractButton* button : shown<QAbstractButton>(&panel)) {
        const bool symbolic =
            button->text() == "Record" || button->text() == "Stop" || button->accessibleName() == "Rename";
        if (symbolic && !hasDrawnPixel(imageOf(button->icon().pixmap(button->iconSize()))))
            blank.append(QStringLiteral("button ") + button->text() + button->accessibleName());
    }
    return blank;
}

// QComboBox keeps its own initStyleOption protected, so the option is filled by hand with what the
// style needs to place the text field.
QRect textField(QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.currentText = box.currentText();
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

// The texts of the look that are cut, each with its ideal and its given size.
QStringList cutTexts(const QWidget& panel)
{
    QStringList cut;
    for (QAbstractButton* button : shown<QAbstractButton>(&panel)) {
        auto* tool = qobject_cast<QToolButton*>(button);
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            continue;
        // The size hint is the width the button asks for to show its text. At 90 pixels with a
        // hint of 104 it is listed as cut.
        if (button->width() < button->sizeHint().width())
            cut.append(QStringLiteral("button \"%1\" %2 < %3")
                           .arg(button->text())
                           .arg(button->width())
                           .arg(button->sizeHint().width()));
    }
    for (QLabel* label : shown<QLabel>(&panel)) {
        if (label->text().isEmpty())
            continue;
        // A wrapped label can be narrow and still whole, so its height decides: if its text needs
        // 48 pixels at the given width and it has 32, the last line is lost. A label on one line
        // is judged by width.
        const bool whole = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                             : label->sizeHint().width() <= label->width();
        if (!whole)
            cut.append(
                QStringLiteral("label \"%1\" %2×%3").arg(label->text()).arg(label->width()).arg(label->height()));
    }
    for (QComboBox* box : shown<QComboBox>(&panel)) {
        // A model's name may be cut at its end when it is then shown whole on hover.
        auto* picker = qobject_cast<ModelPicker*>(box);
        const QString text = picker ? picker->shownText() : box->currentText();
        // Two pixels are kept free, so a field 120 wide takes a text of at most 118.
        const bool fits = box->fontMetrics().horizontalAdvance(text) <= textField(*box).width() - 2;
        const bool whole = text == box->currentText();
        const bool elided =
            picker && text.endsWith(QChar(0x2026)) && picker->hoverText().startsWith(box->currentText());
        // The shown text must fit even when it is shortened. A text that differs from the current
        // one passes only in a model picker, with an ellipsis at its end and a hover text that
        // begins with the whole name.
        if (!fits || (!whole && !elided))
            cut.append(QStringLiteral("menu \"%1\" shown as \"%2\" in %3")
                           .arg(box->currentText(), text)
                           .arg(textField(*box).width()));
    }
    return cut;
}

// Widgets that reach past the panel's edges.
QStringList outside(const QWidget& panel)
{
    QStringList out;
    for (QWidget* widget : shown<QWidget>(&panel)) {
        // The widget's corner is translated to the panel's coordinates, however deeply it is
        // nested. In a panel 300 wide, a widget at 290 that is 20 wide ends at 309, past the last
        // column 299, and is listed.
        const QRect place(widget->mapTo(&panel, QPoint(0, 0)), widget->size());
        if (!panel.rect().contains(place))
            out.append(QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                        widget->accessibleName()));
    }
    return out;
}

// The checks use EXPECT, so one bad look doesn't stop the others. Comparing with an empty list
// makes a failure print the offending items.
void lookAtEveryState(const QString& theme)
{
    for (const Look& look : kLooks) {
        Shown shown;
        look.arrange(shown);
        shown.controller->show();
        // Sizes are read only after the layout has run; before it, widths and heights needn't be
        // the ones the panel ends up with.
        layOut();
        FloatingPanel& panel = shown.panel();
        saveScreenshot(panel, QStringLiteral("recorder-%1-%2").arg(QLatin1String(look.name), theme));
        EXPECT_EQ(blankSymbols(panel), QStringList()) << look.name << " " << theme.toStdString();
        EXPECT_EQ(cutTexts(panel), QStringList()) << look.name << " " << theme.toStdString();
        EXPECT_EQ(outside(panel), QStringList()) << look.name << " " << theme.toStdString();
    }
}

// One diamond stands for every icon. At 16 pixels the corner (4,4) of the central square lies 4 +
// 4 = 8 from the centre, beyond the diamond's reach of 7, while the centre is filled. So
// drawsInTheMiddle sees more than one colour, which a full black square wouldn't give it.
const QByteArray kThemeDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">
<path d="M8 1L15 8L8 15L1 8Z" fill="#000"/></svg>)";

} // namespace

TEST(RecorderPanelLook, WithoutAnIconThemeEveryStateDrawsItsSymbolsAndWholeTexts)
{
    // The folder holds no icons, so a symbol that still draws doesn't come from a theme file in
    // it. The folder is declared first and so outlives the scope that points to it.
    QTemporaryDir empty;
    const IconThemeScope noTheme(empty.path());
    lookAtEveryState(QStringLiteral("no-theme"));
}

TEST(RecorderPanelLook, WithAnIconThemeEveryStateDrawsItsSymbolsAndWholeTexts)
{
    QMap<QString, QByteArray> icons;
    // Every listed symbol needs a theme name, since the result is dereferenced directly. The file
    // is stored under that name with "-symbolic" added.
    for (const QString& name : SymbolIcons::names())
        icons.insert(*SymbolIcons::themeName(name) + QStringLiteral("-symbolic"), kThemeDrawing);
    QTemporaryDir folder;
    const IconThemeScope theme(folder.path(), icons);
    lookAtEveryState(QStringLiteral("theme"));
}

TEST(RecorderPanelLook, TheSavedStateShowsItsButtonsWholeAtTheDefaultFont)
{
    Shown shown;
    saved(shown, std::nullopt);
    shown.controller->show();
    layOut();
    for (const char* text : {"Show in File Manager", "Play", "Done", "Discard Recording"}) {
        QAbstractButton* shownButton = button(&shown.panel(), QString::fromUtf8(text));
        ASSERT_NE(shownButton, nullptr) << text;
        EXPECT_GE(shownButton->width(), shownButton->sizeHint().width()) << text;
        // The size hint alone could be too small as well, so the text is also measured with the
        // button's font. The button must be strictly wider than it.
        EXPECT_GT(shownButton->width(), shownButton->fontMetrics().horizontalAdvance(shownButton->text())) << text;
    }
}
