/*
 * Checks how RecordingDetailView::values turns a recording, the file chosen for display, a
 * transcript model and the transcription state into plain values. Five models are set up first,
 * one left unloaded and the others given a good, absent, undecodable or empty file. A table then
 * pairs them with choices and states, and one loop compares each part of the result.
 */
#include "MainWindow/RecordingPage/RecordingDetailView.h"

#include "MainWindow/RecordingPage/DetailRig.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

TEST(RecordingDetailViewValues, TheDocumentIsTheChosenCompanionElseTheTranscriptAsLoaded)
{
    using DocumentKind = RecordingDetailViewValues::Document::Kind;
    using StateKind = AppModel::TranscriptionState::Kind;
    DetailRig rig;
    const RecordingLibrary::Item standup = rig.item(rig.standup);
    const RecordingLibrary::Item call = rig.item(rig.call);
    // The table reads these lists with value(0), which yields a default entry on an empty list, so
    // exactly one edit and one analysis must exist before the rows mean anything.
    ASSERT_EQ(standup.edits.size(), 1);
    ASSERT_EQ(standup.analyses.size(), 1);
    RecordingDetailModel loading;
    RecordingDetailModel loaded;
    loaded.load(standup.transcriptURL());
    RecordingDetailModel missing;
    missing.load(call.transcriptURL());
    RecordingDetailModel broken;
    const QString unreadable = rig.folder + QStringLiteral("/2026-03-02 10.00 Broken.txt");
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, so this file exists but can't be
    // decoded. That separates the failed kind from the missing one.
    FocusedRecordingRig::write(unreadable, "Standup\n\n\xff\xfe");
    broken.load(unreadable);
    RecordingDetailModel empty;
    const QString nothing = rig.folder + QStringLiteral("/2026-03-02 10.00 Empty.txt");
    FocusedRecordingRig::write(nothing, "");
    empty.load(nothing);
    // The model named loading is left out on purpose: it never gets a load call, and its row
    // expects the state before any result. The absent file must also count as a finished load, or
    // this wait would time out.
    ASSERT_TRUE(spinUntil([&] {
        return loaded.loadCount() && missing.loadCount() && broken.loadCount() && empty.loadCount();
    }));
    ASSERT_EQ(broken.transcript().kind, RecordingDetailModel::TranscriptState::Kind::failed);

    const QString refused = QStringLiteral("Can't rename it while its transcript or an answer to a prompt is being written");
    const struct {
        const char* name;
        // Recordings and models are held by reference, so they have to be declared before the
        // table and outlive it.
        const RecordingLibrary::Item& recording;
        std::optional<QString> shown;
        const RecordingDetailModel& model;
        std::optional<StateKind> transcription;
        bool answerRunning;
        DocumentKind document;
        std::optional<RecordingLibrary::NamedFile> companion;
        std::optional<QString> renameUnavailable;
    } cases[] = {
        {"being read", standup, std::nullopt, loading, std::nullopt, false, DocumentKind::loading, std::nullopt,
         std::nullopt},
        {"read", standup, std::nullopt, loaded, StateKind::done, false, DocumentKind::transcript, std::nullopt,
         std::nullopt},
        {"its answer", standup, rig.answer, loaded, StateKind::countdown, false, DocumentKind::analysis,
         standup.analyses.value(0), refused},
        {"its edited copy", standup, rig.edit, loaded, StateKind::running, false, DocumentKind::edit,
         standup.edits.value(0), refused},
        {"another recording's answer", call, rig.answer, missing, StateKind::cancelled, true, DocumentKind::missing,
         std::nullopt, refused},
        {"without a transcript", call, std::nullopt, missing, StateKind::failed, false, DocumentKind::missing,
         std::nullopt, std::nullopt},
        {"unreadable", standup, std::nullopt, broken, std::nullopt, false, DocumentKind::failed, std::nullopt,
         std::nullopt},
        {"without lines", standup, std::nullopt, empty, std::nullopt, false, DocumentKind::emptyTranscript,
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<AppModel::TranscriptionState> transcription =
            c.transcription ? std::optional(transcriptionState(*c.transcription)) : std::nullopt;
        const RecordingDetailViewValues values = RecordingDetailView::values(
            c.recording, c.shown, c.model, transcription, c.answerRunning, QLocale::c());
        EXPECT_EQ(values.document.kind, c.document) << c.name;
        EXPECT_EQ(values.document.companion, c.companion) << c.name;
        // A loaded transcript is handed over only when it is the document itself. The rows showing
        // an answer or an edited copy use the same loaded model and still expect an empty one.
        EXPECT_EQ(values.document.transcript,
                  c.document == DocumentKind::transcript ? c.model.transcript().transcript : Transcript())
            << c.name;
        EXPECT_EQ(values.document.message, c.document == DocumentKind::failed ? c.model.transcript().message : QString())
            << c.name;
        EXPECT_EQ(values.renameUnavailable, c.renameUnavailable) << c.name;
        // Player, controls and picker depend on the recording alone, so they are expected in full
        // even while the document is loading, missing or failed. The extra parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(values.player, (RecordingDetailViewValues::Player{c.recording.tracks, c.recording.duration}))
            << c.name;
        EXPECT_EQ(values.controls, (RecordingDetailViewValues::Controls{c.recording.hasTranscript(), c.recording.edits}))
            << c.name;
        EXPECT_EQ(values.picker, (RecordingDetailViewValues::Picker{c.recording.edits, c.recording.analyses}))
            << c.name;
    }
}
