/*
 * Exercises a bounded ring that passes audio buffers, each with a header, from one producer to one
 * consumer. A push is refused when samples or buffer slots run out, and a pop returns the oldest
 * buffer or nothing. Every buffer is filled from its tag, so the samples that come out show which
 * push they belong to. The tests run a scripted sequence, map the storage ahead of use, run both
 * ends on separate threads, and read the high-water mark.
 */
#include "Recording/TrackBufferRing.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace pm;
using Header = TrackBufferRing::Header;

namespace {

// Sample i of the buffer numbered `tag`: tells a buffer's samples from any other's.
float sampleOf(int tag, qint64 i) { return float(tag * 10000 + i); }

// The values are whole numbers well below 2^24 for the tags and lengths used here, so a float
// holds them exactly and vectors can be compared with ==.
std::vector<float> samplesOf(int tag, qint64 count)
{
    std::vector<float> samples(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        samples[size_t(i)] = sampleOf(tag, i);
    return samples;
}

TEST(TrackBufferRing, KeepsBuffersInOrderAcrossTheWrapAndRefusesWhatDoesNotFit)
{
    // Room for 1,000 samples and 4 buffers.
    TrackBufferRing ring(1000, 4);
    // The steps share one ring and depend on each other, so their order matters. Room depends on
    // what is held at that moment: after 700 of the 1,000 samples are popped, 300 remain and a
    // push of 500 fits. A refused push must leave no trace, which is why tags 2 and 8 are pushed
    // again and later steps still have to match.
    const struct Step {
        bool push;   // else pop
        int tag;
        Header header;
        bool expected;   // push: accepted; pop: a buffer came out (the one tagged)
    } steps[] = {
        {true, 1, {350, 2, 48000, 7}, true},              // 700 samples
        {true, 2, {301, 1, 48000, std::nullopt}, false},   // 301 > 300 left
        {true, 2, {300, 1, 44100, std::nullopt}, true},    // full
        {false, 1, {350, 2, 48000, 7}, true},
        {true, 3, {500, 1, 16000, 9}, true},               // wraps: 300 at the end, 200 at the start
        {false, 2, {300, 1, 44100, std::nullopt}, true},
        {false, 3, {500, 1, 16000, 9}, true},
        {false, 0, {}, false},                             // empty
        {true, 4, {10, 1, 48000, 1}, true},
        {true, 5, {10, 1, 48000, 2}, true},
        {true, 6, {10, 1, 48000, 3}, true},
        {true, 7, {10, 1, 48000, 4}, true},
        {true, 8, {10, 1, 48000, 5}, false},               // room for samples, not for a fifth buffer
        {false, 4, {10, 1, 48000, 1}, true},
        {true, 8, {10, 1, 48000, 5}, true},
        {true, 9, {2000, 1, 48000, 6}, false},             // larger than the ring
    };
    // Reused for each pop, so comparing whole vectors also shows that a shorter buffer leaves no
    // samples of a longer one behind.
    std::vector<float> out;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        if (step.push) {
            const std::vector<float> samples = samplesOf(step.tag, step.header.frames * step.header.channels);
            EXPECT_EQ(ring.push(step.header, samples.data()), step.expected);
            continue;
        }
        const std::optional<Header> header = ring.pop(out);
        ASSERT_EQ(header.has_value(), step.expected);
        if (!header)
            continue;
        EXPECT_EQ(header->frames, step.header.frames);
        EXPECT_EQ(header->channels, step.header.channels);
        EXPECT_EQ(header->sampleRate, step.header.sampleRate);
        // A missing host time has to come back as missing, not as 0.
        EXPECT_EQ(header->hostTime, step.header.hostTime);
        EXPECT_EQ(out, samplesOf(step.tag, step.header.frames * step.header.channels));
    }
}

// A ring of a writer's size, pages of it mapped ahead of the producer: what it holds stays.
TEST(TrackBufferRing, MappingTheStorageAheadKeepsWhatItHolds)
{
    const struct {
        const char* when;
        int pushedBefore;   // buffers of 48,000 samples pushed before the prefault
    } cases[] = {
        {"before the first push", 0},
        {"while buffers are held", 5},
        {"with the ring nearly full", 19},
    };
    // Each buffer holds 48,000 samples, so 20 of them take 960,000 and leave just 3 free. In the
    // last case 19 are already in when the storage is mapped.
    constexpr qint64 kFrames = 24000;  // half a second of stereo
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        TrackBufferRing ring(960000 + 3, 64);  // an odd size: the storage ends inside a page
        int tag = 1;
        // The tag carries on into the loop after the prefault, so the buffers are numbered 1 to 20
        // without a break whichever side they were pushed on. The sample vector is gone after each
        // statement, so the ring has to keep its own copy.
        for (; tag <= c.pushedBefore; ++tag)
            ASSERT_TRUE(ring.push({kFrames, 2, 48000, quint64(tag)}, samplesOf(tag, kFrames * 2).data()));
        ring.prefault();
        for (; tag <= 20; ++tag)
            ASSERT_TRUE(ring.push({kFrames, 2, 48000, quint64(tag)}, samplesOf(tag, kFrames * 2).data()));
        std::vector<float> out;
        for (int expected = 1; expected <= 20; ++expected) {
            const std::optional<Header> header = ring.pop(out);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->hostTime, quint64(expected));
            ASSERT_EQ(out, samplesOf(expected, kFrames * 2)) << "buffer " << expected;
        }
    }
}

TEST(TrackBufferRing, AProducerAndAConsumerOnTwoThreadsLoseAndMixUpNothingThatWasTakenIn)
{
    constexpr int kBuffers = 20000;
    TrackBufferRing ring(4096, 64);
    std::vector<int> accepted;   // the producer's until it is joined
    std::atomic<bool> produced{false};
    std::thread producer([&] {
        for (int tag = 0; tag < kBuffers; ++tag) {
            // Lengths run from 1 to 700 frames and don't divide the ring evenly, so buffers keep
            // starting at different places in the storage.
            const qint64 frames = 1 + tag % 700;
            const std::vector<float> samples = samplesOf(tag % 100, frames);
            // A refused buffer is dropped, not tried again. How many get in depends on timing, so
            // the test compares with the list of accepted tags instead of a fixed number.
            if (ring.push({frames, 1, 48000, quint64(tag)}, samples.data()))
                accepted.push_back(tag);
        }
        // Set after the last push. The release here pairs with the acquire in the consumer, so a
        // consumer that sees the flag also sees all the pushes before it.
        produced.store(true, std::memory_order_release);
    });
    std::vector<int> received;
    std::vector<float> out;
    bool mixedUp = false;
    const auto take = [&] {
        const std::optional<Header> header = ring.pop(out);
        if (!header)
            return false;
        // Every push above sets a host time, so it can be read without a check. It carries the
        // full tag, while the samples repeat every 100 tags.
        const int tag = int(*header->hostTime);
        received.push_back(tag);
        mixedUp = mixedUp || header->frames != 1 + tag % 700 || out != samplesOf(tag % 100, header->frames);
        return true;
    };
    for (;;) {
        if (take())
            continue;
        if (produced.load(std::memory_order_acquire)) {
            // The ring was empty a moment ago, but the producer may have pushed between that pop
            // and the flag. Once the flag is seen nothing more can arrive, so emptying the ring
            // again gets the rest.
            while (take()) {
            }
            break;
        }
        std::this_thread::yield();
    }
    // The list of accepted tags belongs to the producer's thread and may be read only after this.
    producer.join();
    EXPECT_FALSE(mixedUp);
    // Equal lists rule out lost, repeated and reordered buffers in one check.
    EXPECT_EQ(received, accepted);
}

TEST(TrackBufferRing, RemembersTheMostItHeldAtOnce)
{
    TrackBufferRing ring(1000, 4);
    std::vector<float> out;
    const std::vector<float> samples = samplesOf(1, 700);
    EXPECT_EQ(ring.mostHeld(), 0u);
    ASSERT_TRUE(ring.push({350, 2, 48000, std::nullopt}, samples.data()));
    ASSERT_TRUE(ring.pop(out));
    ASSERT_TRUE(ring.push({200, 1, 48000, std::nullopt}, samples.data()));
    ASSERT_TRUE(ring.push({300, 1, 48000, std::nullopt}, samples.data()));
    // The mark counts samples held together, not the total pushed: 700 were popped before 200 and
    // 300 went in, so 500 are held and the mark stays. The next 300 make 800 and raise it. Another
    // 300 would need 1,100 of the 1,000 and is refused.
    EXPECT_EQ(ring.mostHeld(), 700u);
    ASSERT_TRUE(ring.push({300, 1, 48000, std::nullopt}, samples.data()));
    EXPECT_EQ(ring.mostHeld(), 800u);
    EXPECT_FALSE(ring.push({300, 1, 48000, std::nullopt}, samples.data()));   // refused: not held
    EXPECT_EQ(ring.mostHeld(), 800u);
}

} // namespace
