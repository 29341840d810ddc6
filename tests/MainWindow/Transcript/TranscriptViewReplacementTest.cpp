// The whole transcript in place of its first lines: it goes on from the rows made, a slice at
// a time, while the reader's selection, caret and place stay; and the view says when a text is
// being written with rows still to come.

#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/Transcript/TranscriptViewRig.h"

#include "Support/CapturedCategoryMessages.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using test::TranscriptViewRig;

// What the reader did on the first lines before the rest came.
struct ReaderCase {
    const char* name;
    std::function<void(RecordingTranscriptView&)> act;
};

QList<ReaderCase> readerCases()
{
    const auto lineStart = [](RecordingTranscriptView& view, int segment) {
        return view.segmentRange(segment).location;
    };
    return {
        {"a selection made downwards",
         [=](RecordingTranscriptView& view) { view.select(lineStart(view, 250) + 3, lineStart(view, 253) + 7); }},
        {"a selection made upwards",
         [=](RecordingTranscriptView& view) { view.select(lineStart(view, 260) + 5, lineStart(view, 251) + 2); }},
        {"a caret moved by the keyboard",
         [=](RecordingTranscriptView& view) {
             view.setFocus();
             view.select(lineStart(view, 255) + 12, lineStart(view, 255) + 12);
             QTest::keyClick(&view, Qt::Key_Down);
             QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
         }},
    };
}

TEST(TranscriptViewReplacement, TheWholeTextGoesOnInSlicesKeepingTheSelectionTheCaretAndThePlace)
{
    for (const ReaderCase& reader : readerCases()) {
        SCOPED_TRACE(reader.name);
        TranscriptViewRig rig(20'000);
        const Transcript whole = rig.transcript;
        Transcript first = whole;
        first.segments.resize(500);
        rig.transcript = first;
        rig.follow(std::nullopt);
        // The first lines settle: with the scroll bar they need, at its width.
        ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete() && rig.view.verticalScrollBar()->isVisible(); }));
        // One step of rows a slice, however fast the machine.
        rig.view.setSliceTime(0);
        QScrollBar* bar = rig.view.verticalScrollBar();
        bar->setValue(bar->value() + rig.view.characterRect(rig.view.segmentRange(250).location).top());
        reader.act(rig.view);
        const std::pair<qsizetype, qsizetype> selection = rig.view.selection();
        ASSERT_NE(selection.second, rig.view.segmentRange(255).location + 12) << "the keys moved the caret";
        const QString selected = rig.view.selectedText();
        const int scroll = rig.scroll();
        const QRect caret = rig.view.characterRect(selection.second);
        const QString start = rig.view.text();
        const QList<RecordingTranscriptView::SegmentRange> made = rig.view.segments();

        rig.transcript = whole;
        rig.follow(std::nullopt);
        EXPECT_FALSE(rig.view.isComplete()) << "the whole text was written in one turn";
        EXPECT_TRUE(rig.view.segments().mid(0, made.size()) == made) << "the rows made were made again";
        // On every turn until the text is whole, the reader's selection and place stay.
        int turns = 0;
        bool kept = true;
        ASSERT_TRUE(test::spinUntil([&] {
            ++turns;
            kept = kept && rig.view.selection() == selection && rig.scroll() == scroll
                   && rig.view.characterRect(selection.second) == caret;
            return rig.view.isComplete() || !kept;
        }));
        EXPECT_TRUE(kept) << "the selection, the caret or the place moved on turn " << turns;
        EXPECT_GT(turns, 1);
        EXPECT_EQ(rig.view.selection(), selection);
        EXPECT_EQ(rig.view.selectedText(), selected);
        EXPECT_EQ(rig.scroll(), scroll);
        EXPECT_EQ(rig.view.characterRect(selection.second), caret);
        EXPECT_TRUE(rig.view.text().startsWith(start));
        EXPECT_EQ(rig.view.segmentCount(), whole.segments.size());
    }
}

TEST(TranscriptViewReplacement, SaysOnceAWriteHasMoreRowsToWrite)
{
    const struct {
        const char* name;
        int lines;
        bool sayso;
    } cases[] = {{"many steps of rows", 3000, true}, {"a step of rows", 100, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TranscriptViewRig rig(3);
        rig.view.setSliceTime(0);
        const test::CapturedCategoryMessages log("parleyminder.app.transcriptview", QtDebugMsg);
        rig.transcript = test::timedTranscript(test.lines);
        rig.follow(std::nullopt);
        ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
        EXPECT_EQ(log.messages().count(QStringLiteral("has more rows to write")), test.sayso ? 1 : 0)
            << "what the view said of the rows still to write";
        EXPECT_EQ(log.messages().count(QStringLiteral("wrote the transcript")), 1);
    }
}

} // namespace
