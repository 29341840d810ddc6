#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/Transcript/TranscriptMatches.h"
#include "Transcription/Transcript.h"
#include "MainWindow/Transcript/TranscriptViewRig.h"

#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::TranscriptViewRig;
using Range = RecordingTranscriptView::Range;

// Longer than is searched in one go: lines in several spellings of the terms, and lines long
// enough to be folded onto many rows, their words running over the rows' ends.
Transcript searchedTranscript(int lines)
{
    Transcript transcript = test::timedTranscript(0);
    for (int i = 0; i < lines; ++i)
        transcript.segments.append({double(i), QStringLiteral("Speaker %1").arg(i % 3 + 1),
                                    QStringLiteral("Line %1: the CAFÉ on Hauptstraße, the cafe\u0301 on HAUPTSTRASSE.").arg(i)});
    // At a few places, so that some stretch of the search ends within one.
    for (const int at : {lines / 4, lines / 2, 3 * lines / 4})
        transcript.segments.insert(at, {double(at), QStringLiteral("Speaker 1"), QStringLiteral("Cafébar").repeated(15'000)});
    return transcript;
}

// The matches the view found once it is done, and the turns of the event loop it took.
struct Found {
    QList<Range> matches;
    int turns = 0;
};

Found findIn(TranscriptViewRig& rig, const QStringList& terms)
{
    int turns = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    ticking.start(0);
    rig.follow(std::nullopt, terms);
    EXPECT_TRUE(rig.view.matches().isEmpty()) << "the whole text was searched in the turn that asked";
    EXPECT_TRUE(test::spinUntil([&] { return !rig.view.matches().isEmpty(); }));
    return {rig.view.matches(), turns};
}

TEST(TranscriptViewFind, ALongTranscriptIsSearchedASlicePerTurnWithTheMatchesOfTheWholeText)
{
    TranscriptViewRig rig(3);
    rig.view.setSliceTime(0);
    rig.transcript = searchedTranscript(5'000);
    rig.follow(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete(); }));
    ASSERT_GT(rig.view.length(), TranscriptMatches::kAtOnce);

    const QList<QStringList> cases = {
        {QStringLiteral("café"), QStringLiteral("strasse")},
        // At one location the terms keep their order; a word runs over the long line's rows.
        {QStringLiteral("line 4"), QStringLiteral("LINE 49"), QStringLiteral("barcafé")},
    };
    for (const QStringList& terms : cases) {
        // What folding the whole text at once finds.
        const QList<Range> whole = RecordingTranscriptView::matches(terms, rig.view.text());
        ASSERT_GT(whole.size(), 1000) << terms.join(u' ').toStdString();
        const Found found = findIn(rig, terms);
        EXPECT_EQ(found.matches, whole) << terms.join(u' ').toStdString();
        EXPECT_GT(found.turns, 1) << "the event loop turned while " << terms.join(u' ').toStdString() << " was searched";
        EXPECT_TRUE(rig.view.showsRange(whole.first().location, whole.first().length)) << "the first match is in view";
    }
}

TEST(TranscriptViewFind, TermsChangedWhileTheRowsAreMadeFindTheirMatchesInTheWholeText)
{
    TranscriptViewRig rig(3);
    rig.view.setSliceTime(0);
    const QStringList first = {QStringLiteral("strasse")};
    const QStringList then = {QStringLiteral("cafe"), QStringLiteral("line 7")};
    rig.transcript = searchedTranscript(5'000);
    rig.follow(std::nullopt, first);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.segmentCount() > 2'000; }));
    ASSERT_FALSE(rig.view.isComplete());
    rig.follow(std::nullopt, then);
    ASSERT_TRUE(test::spinUntil([&] { return rig.view.isComplete() && !rig.view.matches().isEmpty(); }));
    EXPECT_EQ(rig.view.matches(), RecordingTranscriptView::matches(then, rig.view.text()));
}

} // namespace
} // namespace pm
