// A transcript file read for naming its speakers: the strict read agrees with the plain one and
// fails exactly on bytes that aren't UTF-8; every line gets at most one duration, none
// negative; each speaker gets at most three samples of its own lines; turns and shares add up;
// shortened lines stay within their limit.

#include "FuzzCheck.h"
#include "Foundation/Graphemes.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "ScratchFolder.h"
#include "Transcription/SpeakerSamples.h"

#include <cmath>
#include <cstdint>

namespace {

using pm::fuzz::check;
namespace SpeakerSamples = pm::SpeakerSamples;

// Turns the throwing read into an optional, so that its outcome can be compared with the plain
// read's. Only FileError counts as a refusal; an exception of another type leaves this function
// and ends the run.
std::optional<QString> readStrictly(const QString& path)
{
    try {
        return pm::TextFiles::readUTF8OrThrow(path);
    } catch (const pm::FileError&) {
        return std::nullopt;
    }
}

// Passes the same audio length, or none, to durations(), samples() and stats(), so all three are
// held to their rules on the same input.
void checkSamples(const pm::Transcript& transcript, std::optional<double> audio)
{
    const QList<std::optional<double>> durations = SpeakerSamples::durations(transcript, audio);
    check(durations.size() == transcript.segments.size(), "one duration per line");
    for (const std::optional<double>& duration : durations)
        check(!duration || *duration >= 0, "no negative duration");
    const auto samples = SpeakerSamples::samples(transcript, audio);
    for (auto it = samples.cbegin(); it != samples.cend(); ++it) {
        // A speaker with nothing to sample must be missing from the map, not present with an empty
        // list.
        check(!it.value().isEmpty() && it.value().size() <= SpeakerSamples::kSamplesPerSpeaker, "one to three samples");
        for (const pm::SpeakerSample& sample : it.value()) {
            // The range is checked first because the next check uses the index to reach into the
            // segments.
            check(sample.segmentIndex >= 0 && sample.segmentIndex < transcript.segments.size(), "a sample is a line");
            check(transcript.segments[sample.segmentIndex].speaker == it.key(), "a sample is the speaker's own line");
            const auto window = SpeakerSamples::playbackWindow(sample);
            check(window.has_value() == sample.start.has_value(), "only timed samples play");
            check(!window || (window->start >= 0 && window->duration >= 1 && window->duration <= 8), "windows in range");
        }
    }
    const auto stats = SpeakerSamples::stats(transcript, audio);
    double shares = 0;
    for (const pm::SpeakerStats& entry : stats) {
        check(entry.turns >= 1, "a listed speaker spoke once at least");
        shares += entry.share;
    }
    // A sum of exactly 0 covers an empty list and speakers with no measured share. Otherwise
    // rounding is allowed for, as with three shares of 1/3; a NaN share fails both comparisons.
    check(shares == 0 || std::abs(shares - 1) < 1e-6, "shares add up to one");
    // The limit of 20 is counted in graphemes, not QChars, and the result may be one grapheme
    // longer.
    for (const pm::Transcript::Segment& segment : transcript.segments)
        check(pm::Graphemes::count(SpeakerSamples::excerpt(segment.text, 20)) <= 21, "excerpts keep their limit");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = pm::fuzz::scratchFolder() + QStringLiteral("/Call.txt");
    pm::fuzz::writeFile(path, bytes);
    const std::optional<QString> strict = readStrictly(path);
    // Compared before the early return, so that refused bytes are covered too.
    check(strict == pm::TextFiles::readUTF8(path), "the strict read agrees with the plain one");
    if (!strict)
        return 0;
    const pm::Transcript transcript = pm::Transcript::parse(*strict);
    checkSamples(transcript, std::nullopt);
    // A line may start past this length: with a start of 45, plain subtraction would give 30 - 45
    // = -15, which the duration check refuses.
    checkSamples(transcript, 30.0);
    return 0;
}
