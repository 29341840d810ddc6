#pragma once
// A transcript view of many timed lines (three speakers taking turns, 15 s apart) shown at a
// small size on its own, and the times it was asked to play from. Owns the view. Main thread.

#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "Transcription/Transcript.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace pm::test {

// Two header lines, then "Line i: everyone agrees the café opens at nine." at i × 15 s.
inline Transcript timedTranscript(int lines)
{
    Transcript transcript;
    transcript.header = {QStringLiteral("2025-03-04 10.30 Call"), QStringLiteral("Model: Gemini 2.5 Flash")};
    for (int i = 0; i < lines; ++i)
        transcript.segments.append({double(i * 15), QStringLiteral("Speaker %1").arg(i % 3 + 1),
                                    QStringLiteral("Line %1: everyone agrees the café opens at nine.").arg(i)});
    return transcript;
}

class TranscriptViewRig {
public:
    explicit TranscriptViewRig(int lines = 80) : transcript(timedTranscript(lines))
    {
        view.resize(520, 260);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.update(transcript, std::nullopt, {});
    }

    int scroll() const { return view.verticalScrollBar()->value(); }
    bool shows(int segment) const
    {
        const RecordingTranscriptView::SegmentRange range = view.segmentRange(segment);
        return view.showsRange(range.location, range.length);
    }
    void follow(std::optional<double> time, const QStringList& terms = {}) { view.update(transcript, time, terms); }

    Transcript transcript;
    QList<double> played;
    RecordingTranscriptView view{{[this](double seconds) { played.append(seconds); }}};
};

} // namespace pm::test
