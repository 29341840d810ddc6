#pragma once
// The check both speaker sheets' models share: loaded in the background, a model gives every
// speaker's statistics and the first speakers' samples in the turn it loads, works out any
// speaker asked for at once, and has every speaker as a load at once has it after. Header-only;
// the test's main thread.

#include "Support/SpinUntil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm::test {

// `sampleOf` gives what a speaker shows of its samples.
template <typename Model, typename SampleOf>
void expectTheFirstSpeakersThenTheRest(Model& later, const Model& now, const SampleOf& sampleOf)
{
    const qsizetype count = now.speakers().size();
    ASSERT_GT(count, Model::kFirstSpeakers);
    ASSERT_TRUE(now.isWorkedOut());
    QSignalSpy workedOut(&later, &Model::workedOut);
    bool checkedOnArrival = false;
    // In the turn the load arrives, before the rest can have been worked out.
    QObject::connect(&later, &Model::loaded, &later, [&] {
        checkedOnArrival = true;
        ASSERT_EQ(later.speakers().size(), count);
        EXPECT_FALSE(later.isWorkedOut());
        for (qsizetype i = 0; i < count; ++i) {
            const auto& speaker = later.speakers()[i];
            EXPECT_EQ(speaker.label, now.speakers()[i].label);
            EXPECT_EQ(speaker.stats, now.speakers()[i].stats) << "every speaker's turns and share at once";
            const auto none = decltype(sampleOf(speaker)){};
            EXPECT_EQ(sampleOf(speaker), i < Model::kFirstSpeakers ? sampleOf(now.speakers()[i]) : none)
                << speaker.label.toStdString();
        }
        EXPECT_EQ(later.speakerAt(count - 1), now.speakers().last()) << "a speaker scrolled to is worked out";
    });
    ASSERT_TRUE(spinUntil([&] { return later.isWorkedOut(); }));
    EXPECT_TRUE(checkedOnArrival);
    EXPECT_EQ(workedOut.size(), 1);
    EXPECT_EQ(later.speakers(), now.speakers());
}

} // namespace pm::test
