#include "MainWindow/RecordingPage/DetailRig.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/Answers/AnalysisDocumentView.h"
#include "MainWindow/EditedCopies/EditedTranscriptView.h"
#include "MainWindow/Transcript/MissingTranscriptView.h"
#include "MainWindow/State/RecordingAudio.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/RecordingPage/RecordingDetailView.h"
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/RecordingPage/ShowPicker.h"
#include "MainWindow/Transcript/TranscriptPane.h"
#include "UI/ModelBrowser.h"
#include "Foundation/DateStyles.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::TranscriptionState::Kind;

namespace {

class PaneRig : public DetailRig {
public:
    std::unique_ptr<RecordingDetailView> pane(const QString& recording)
    {
        auto made = std::make_unique<RecordingDetailView>(
            item(recording), RecordingDetailView::Objects{navigation, library, player, transcriptions, search, actions},
            services());
        made->resize(900, 640);
        made->show();
        EXPECT_TRUE(spinUntil([&] { return made->model().loadCount() > 0; }));
        QCoreApplication::processEvents();
        return made;
    }

    // Writes the file and waits until the library lists the change.
    void rewrite(const QString& path, const QByteArray& bytes)
    {
        const int before = library.listingCount();
        write(path, bytes);
        library.refresh();
        EXPECT_TRUE(spinUntil([&] { return library.listingCount() > before; }));
    }

    RecordingSearch search{library};
};

TEST(RecordingDetailView, ShowsTheLoadedTranscriptAndReportsWhatItHolds)
{
    PaneRig rig;
    rig.navigation.setPendingNaming(rig.standup);
    const auto pane = rig.pane(rig.standup);
    auto* transcript = qobject_cast<TranscriptPane*>(pane->document());
    ASSERT_NE(transcript, nullptr);
    EXPECT_TRUE(transcript->view()->text().contains(QStringLiteral("00:00:05\tSpeaker 1: Morning.")));
    EXPECT_EQ(rig.navigation.documentHasTimestamps().value(rig.transcript), true);
    EXPECT_EQ(rig.navigation.transcriptHasSpeakers().value(rig.standup), true);
    // The naming asked for before the load opens once the transcript has speakers.
    EXPECT_EQ(rig.navigation.naming(), MainWindowNavigation::NamingRequest{rig.standup});
    const RecordingLibrary::Item item = rig.item(rig.standup);
    EXPECT_EQ(RecordingDetailView::subtitle(item, QLocale()),
              DateStyles::longDateShortTime(item.date.toLocalTime(), QLocale())
                  + (item.duration ? " · " + RecordingLibrary::formatDuration(*item.duration) : QString()));

    // A new version of the file is read again in the same view.
    rig.rewrite(rig.transcript, "Standup\n\nMorning.\nHi.");
    ASSERT_TRUE(spinUntil([&] { return pane->model().loadCount() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->document(), transcript);
    EXPECT_EQ(rig.navigation.documentHasTimestamps().value(rig.transcript), false);
    EXPECT_EQ(rig.navigation.transcriptHasSpeakers().value(rig.standup), false);
}

TEST(RecordingDetailView, StandsInForATranscriptItCantShow)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString title;
        QString description;
    } cases[] = {
        {"empty", "\n", "Empty Transcript", "The transcript file has no text."},
        {"not UTF-8", "Standup\n\n\xff\xfe\n", "Can't Read the Transcript", "Couldn't read the transcript: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaneRig rig;
        FocusedRecordingRig::write(rig.transcript, c.bytes);
        const auto pane = rig.pane(rig.standup);
        const QStringList texts = labelTexts(pane->document());
        EXPECT_TRUE(texts.contains(c.title)) << texts.join('|').toStdString();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(c.description); }))
            << texts.join('|').toStdString();
    }
    PaneRig rig;
    const auto missing = rig.pane(rig.call);
    EXPECT_NE(qobject_cast<MissingTranscriptView*>(missing->document()), nullptr);
}

TEST(RecordingDetailView, ThePickerShowsEachDocument)
{
    PaneRig rig;
    const auto pane = rig.pane(rig.standup);
    auto* picker = qobject_cast<ShowPicker*>(pane->picker());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->segments(), nullptr);
    QStringList titles;
    for (QAbstractButton* button : picker->segments()->buttons())
        titles.append(button->text());
    EXPECT_EQ(titles, (QStringList{"Transcript", "Short", "Summary"}));
    EXPECT_EQ(picker->selectedIndex(), 0);
    saveScreenshot(*pane, "detail-segmented-picker");

    picker->segments()->button(1)->click();
    EXPECT_EQ(rig.navigation.shownDocument(), rig.edit);
    auto* edited = qobject_cast<EditedTranscriptView*>(pane->document());
    ASSERT_NE(edited, nullptr);
    picker->segments()->button(2)->click();
    EXPECT_NE(qobject_cast<AnalysisDocumentView*>(pane->document()), nullptr);
    // A document of another recording shows the transcript.
    rig.navigation.setShownDocument(rig.folder + QStringLiteral("/2026-03-01 09.00 Call - Summary.md"));
    EXPECT_NE(qobject_cast<TranscriptPane*>(pane->document()), nullptr);
    EXPECT_EQ(picker->selectedIndex(), 0);
}

TEST(RecordingDetailView, FiveDocumentsMakeAPopUpMenu)
{
    PaneRig rig;
    for (const char* name : {" - Actions.md", " - Decisions.md", " - Long.txt"})
        FocusedRecordingRig::write(rig.folder + "/2026-03-02 10.00 Standup" + name, "Standup\n\n[00:01] x");
    rig.library.refresh();
    ASSERT_TRUE(spinUntil([&] {
        const RecordingLibrary::Item item = rig.item(rig.standup);
        return item.edits.size() + item.analyses.size() == 5;
    }));
    const auto pane = rig.pane(rig.standup);
    auto* picker = qobject_cast<ShowPicker*>(pane->picker());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(picker->menu(), nullptr);
    EXPECT_EQ(picker->menu()->count(), 6);
    EXPECT_EQ(picker->menu()->itemText(0), QStringLiteral("Transcript"));
    saveScreenshot(*pane, "detail-pop-up-picker");
    picker->menu()->activated(2);
    EXPECT_EQ(rig.navigation.shownDocument(), rig.item(rig.standup).edits.value(1).url);
}

TEST(RecordingDetailView, ATimePlaysTheLoadedTrackOrTheMix)
{
    PaneRig rig;
    RecordingLibrary::Item withTrack = rig.item(rig.standup);
    const QString microphone = rig.folder + QStringLiteral("/2026-03-02 10.00 Standup - Microphone.flac");
    rig.players.addFile(microphone, 60);
    withTrack.tracks = {{RecordedTrack::Kind::microphone, microphone}};
    rig.player.seek(3, microphone);
    RecordingAudio::play(rig.player, withTrack, 75);
    EXPECT_EQ(rig.player.url(), microphone);
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 60);   // clamped to the track
    rig.player.play(rig.call, 4);
    RecordingAudio::play(rig.player, withTrack, 7);
    EXPECT_EQ(rig.player.url(), rig.standup);
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 7);

    // A click on a time in the pane plays the mix from there.
    rig.player.stop();
    const auto pane = rig.pane(rig.standup);
    auto* transcript = qobject_cast<TranscriptPane*>(pane->document());
    ASSERT_NE(transcript, nullptr);
    RecordingTranscriptView* view = transcript->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->characterRect(view->text().indexOf(QStringLiteral("00:00:09")) + 2).center());
    EXPECT_EQ(rig.player.url(), rig.standup);
    EXPECT_TRUE(rig.player.isPlaying());
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 9);
    // The playing line follows the player.
    EXPECT_EQ(view->playing(), 1);
}

TEST(RecordingDetailView, GoingAwayStopsOnlyItsOwnPlayback)
{
    PaneRig rig;
    auto pane = rig.pane(rig.standup);
    rig.player.play(rig.standup, 2);
    pane.reset();
    EXPECT_EQ(rig.player.url(), std::nullopt);
    pane = rig.pane(rig.standup);
    rig.player.play(rig.call, 2);
    pane.reset();
    EXPECT_EQ(rig.player.url(), rig.call);
}

TEST(RecordingDetailView, RenamingWaitsForTheTranscription)
{
    PaneRig rig;
    const auto pane = rig.pane(rig.standup);
    EXPECT_EQ(pane->renameUnavailable(), std::nullopt);
    AppModel::TranscriptionState countdown = transcriptionState(Kind::countdown);
    countdown.until = rig.clock.now().addSecs(30);
    rig.setTranscription(rig.standup, countdown);
    EXPECT_EQ(pane->renameUnavailable(),
              QStringLiteral("Can't rename it while its transcript or an answer to a prompt is being written"));
    rig.setTranscription(rig.standup, transcriptionState(Kind::cancelled));
    EXPECT_EQ(pane->renameUnavailable(), std::nullopt);
}

// A transcript past the size whose first lines come early: two speakers, then a third at the end.
QByteArray longStandup()
{
    QByteArray bytes = "Standup\n\n";
    for (int i = 0; bytes.size() < (2 << 20); ++i)
        bytes += "[00:00:0" + QByteArray::number(i % 10) + "] Speaker " + QByteArray::number(i % 2 + 1)
                 + ": A line of the long standup, number " + QByteArray::number(i) + ".\n";
    return bytes + "[01:00:00] Latecomer: Bye.\n";
}

// What the pane showed and told when the model's preview came.
struct PaneAtPreview {
    bool loading = false;
    QWidget* document = nullptr;
    bool toldSpeakers = false;
    bool toldTimestamps = false;
    std::optional<MainWindowNavigation::NamingRequest> naming;
};

TEST(RecordingDetailView, ALongTranscriptsFirstLinesShowWhileTheRestIsReadAndNothingElseSeesThem)
{
    PaneRig rig;
    FocusedRecordingRig::write(rig.transcript, longStandup());
    rig.navigation.setPendingNaming(rig.standup);
    RecordingDetailView pane(rig.item(rig.standup),
                             RecordingDetailView::Objects{rig.navigation, rig.library, rig.player, rig.transcriptions,
                                                          rig.search, rig.actions},
                             rig.services());
    pane.resize(900, 640);
    pane.show();
    QList<PaneAtPreview> previews;
    QObject::connect(&pane.model(), &RecordingDetailModel::previewChanged, [&] {
        previews.append({pane.model().transcript().kind == RecordingDetailModel::TranscriptState::Kind::loading,
                         pane.document(), rig.navigation.transcriptHasSpeakers().contains(rig.standup),
                         rig.navigation.documentHasTimestamps().contains(rig.transcript), rig.navigation.naming()});
    });
    ASSERT_TRUE(spinUntil([&] { return pane.model().loadCount() == 1; }));
    QCoreApplication::processEvents();

    ASSERT_EQ(previews.size(), 1);
    const PaneAtPreview& early = previews[0];
    EXPECT_TRUE(early.loading);
    EXPECT_NE(qobject_cast<TranscriptPane*>(early.document), nullptr);
    EXPECT_FALSE(early.toldSpeakers);
    EXPECT_FALSE(early.toldTimestamps);
    EXPECT_EQ(early.naming, std::nullopt);
    // The same view takes the whole transcript; only now are its speakers told and named.
    EXPECT_EQ(pane.document(), early.document);
    EXPECT_EQ(rig.navigation.transcriptHasSpeakers().value(rig.standup), true);
    EXPECT_EQ(rig.navigation.naming(), MainWindowNavigation::NamingRequest{rig.standup});
    EXPECT_EQ(pane.model().speakers(), (QList<QString>{"Speaker 1", "Speaker 2", "Latecomer"}));
}

class EditRig : public PaneRig {
public:
    std::unique_ptr<EditedTranscriptView> view(const RecordingLibrary::Edit& edit)
    {
        auto made = std::make_unique<EditedTranscriptView>(edit, item(standup), navigation, player, search, actions,
                                                           services());
        made->resize(760, 420);
        made->show();
        EXPECT_TRUE(spinUntil([&] { return made->model().loadCount() > 0; }));
        QCoreApplication::processEvents();
        return made;
    }
};

TEST(EditedTranscriptView, NamesItsChangesAndCopiesItsText)
{
    EditRig rig;
    rig.write(rig.edit, "Standup\nEdited: without filler words \u00B7 shortened to 30 words\n\n[00:07] Speaker 1: Morning.");
    const RecordingLibrary::Edit edit = rig.item(rig.standup).edits.value(0);
    const auto view = rig.view(edit);
    EXPECT_TRUE(labelTexts(view.get()).contains("Edited copy"));
    EXPECT_EQ(view->changes(), QStringLiteral("without filler words \u00B7 shortened to 30 words"));
    EXPECT_EQ(view->changesLabel()->text(), view->changes());
    EXPECT_EQ(rig.navigation.documentHasTimestamps().value(rig.edit), true);
    ASSERT_TRUE(view->copyButton()->isEnabled());
    view->copyButton()->click();
    EXPECT_EQ(rig.pasteboard.types(), QStringList{Pasteboard::kPlainText});
    EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), view->model().transcript().transcript.render().toUtf8());
    saveScreenshot(*view, "edited-copy");
    findButton(view.get(), "Open")->click();
    EXPECT_EQ(rig.noted, QStringList{"openFile " + rig.edit});
}

TEST(EditedTranscriptView, ALongCopysFirstLinesShowBeforeItsChangesAndCopy)
{
    EditRig rig;
    rig.write(rig.edit, "Standup\nEdited: shortened to 30 words\n" + longStandup().sliced(8));
    EditedTranscriptView view(rig.item(rig.standup).edits.value(0), rig.item(rig.standup), rig.navigation, rig.player,
                              rig.search, rig.actions, rig.services());
    struct Early {
        QWidget* content = nullptr;
        QString changes;
        bool copies = false;
    };
    std::optional<Early> early;
    QObject::connect(&view.model(), &RecordingDetailModel::previewChanged, [&] {
        if (view.model().preview())
            early = Early{view.content(), view.changes(), view.copyButton()->isEnabled()};
    });
    ASSERT_TRUE(spinUntil([&] { return view.model().loadCount() == 1; }));
    ASSERT_TRUE(early);
    EXPECT_NE(qobject_cast<TranscriptPane*>(early->content), nullptr);
    EXPECT_TRUE(early->changes.isEmpty());
    EXPECT_FALSE(early->copies);
    EXPECT_EQ(view.content(), early->content);
    EXPECT_EQ(view.changes(), QStringLiteral("shortened to 30 words"));
    EXPECT_TRUE(view.copyButton()->isEnabled());
}

TEST(EditedTranscriptView, ACopyThatIsGoneSaysSo)
{
    EditRig rig;
    const QString gone = rig.folder + QStringLiteral("/2025-03-04 10.30 Call - Short.txt");
    const auto view = rig.view(RecordingLibrary::Edit{QStringLiteral("Short"), gone, std::nullopt});
    const QStringList texts = labelTexts(view->content());
    EXPECT_TRUE(texts.contains("Can't Read Short")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("“2025-03-04 10.30 Call - Short.txt” wasn't found.")));
    EXPECT_FALSE(view->copyButton()->isEnabled());
    view->copy();
    EXPECT_TRUE(rig.pasteboard.types().isEmpty());
    EXPECT_FALSE(rig.navigation.documentHasTimestamps().contains(gone));
}

} // namespace

namespace {

TEST(RecordingDetailView, AsksAPromptWithTheModelChosenInTheBrowser)
{
    PaneRig rig;
    const auto pane = rig.pane(rig.standup);
    const AnalysisPrompt prompt = rig.app.model->settings().analysisPrompts().value(0);
    rig.navigation.setBrowsesPromptModels(prompt);
    ModelBrowser* browser = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (ModelBrowser* open : pane->findChildren<ModelBrowser*>())
            if (open->isVisible())
                browser = open;
        return browser != nullptr;
    }));
    EXPECT_EQ(browser->windowTitle(), "Ask “" + prompt.name + "” With");
    const ModelChoice choice{Route::openRouter, QStringLiteral("openai/gpt-4o")};
    Q_EMIT browser->modelChosen(choice);
    browser->reject();
    ASSERT_TRUE(spinUntil([&] { return !rig.navigation.browsesPromptModels(); }));
    EXPECT_EQ(rig.noted, QStringList{"analyze " + rig.standup + " " + prompt.name + " openai/gpt-4o"});
    EXPECT_EQ(rig.app.model->settings().recentModels().value(0), choice);
}

} // namespace
