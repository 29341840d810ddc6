/*
 * Renders small generated files with AudioMixer::render and checks the mix by reading it back
 * through AudioFile. The fixture writes the inputs into a temporary folder: write serves the tests
 * where length matters, writeSine the one where pitch and level do. The tests cover a mix's length
 * and format, the level of its inputs, which error a refusal gives, and an output path that is
 * already taken.
 */
#include "Recording/AudioMixer.h"

#include "AudioFixtures.h"
#include "Platform/AudioFile/AudioFileError.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace pm;
using Container = AudioEncoding::Container;

namespace {

struct Input {
    const char* name;
    AudioEncoding encoding;
    qint64 frames;
};

class AudioMixerTest : public testing::Test {
protected:
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

    // The paths come back in the order of `inputs`, ready to hand to render. Names have to differ
    // within a test, or two inputs share one path.
    QStringList write(const std::vector<Input>& inputs) const
    {
        QStringList paths;
        for (const Input& input : inputs) {
            paths.append(path(input.name));
            test::writeTone(paths.last(), input.frames, input.encoding);
        }
        return paths;
    }

    // A tone of `frequency` and `amplitude` in every channel.
    QString writeSine(const char* name, const AudioEncoding& encoding, double frequency, float amplitude, qint64 frames) const
    {
        AudioFileWriter writer = AudioFileWriter::create(path(name), encoding);
        std::vector<float> samples(static_cast<size_t>(frames * encoding.channels));
        // Samples are interleaved, and the whole-number division turns a sample's index into its
        // frame: in stereo, 6 and 7 both give frame 3, so both channels get the same value.
        for (qint64 i = 0; i < frames * encoding.channels; ++i)
            samples[size_t(i)] = amplitude * float(std::sin(2 * M_PI * frequency * double(i / encoding.channels) / encoding.sampleRate));
        writer.append(samples.data(), frames);
        writer.finish();
        return path(name);
    }

    QTemporaryDir m_folder;
};

const AudioEncoding kMono48{Container::caf, 48000, 1, 0, 16};
const AudioEncoding kStereo48{Container::caf, 48000, 2, 0, 16};
const AudioEncoding kMono44{Container::wav, 44100, 1, 0, 16};

TEST_F(AudioMixerTest, RendersAsLongAsTheLongestInputAtTheOutputsRateToTheFrame)
{
    const struct {
        const char* name;
        std::vector<Input> inputs;
        quint32 channels;
        // Expected length at the output's 48 kHz, rounded up: 44,101 × 48,000 / 44,100 is about
        // 48,001.09, hence 48,002. The longest input decides, wherever it stands in the list.
        qint64 frames;
    } cases[] = {
        {"44,100 frames at 44.1 kHz alone", {{"a.wav", kMono44, 44100}}, 2, 48000},
        {"one frame more rounds up", {{"b.wav", kMono44, 44101}}, 2, 48002},
        {"1 s and 2.5 s", {{"c.caf", kStereo48, 48000}, {"d.caf", kMono48, 120000}}, 2, 120000},
        {"2.5 s and 1 s", {{"e.caf", kMono48, 120000}, {"f.caf", kStereo48, 48000}}, 1, 120000},
        {"a file without frames is left out", {{"empty.caf", kStereo48, 0}, {"g.wav", kMono44, 22050}}, 2, 24000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = path("mix.m4a");
        // The cases share one output path, so from the second on the mix also replaces the one
        // before it.
        AudioMixer::render(write(c.inputs), output, c.channels, 48000);
        AudioFile mix = AudioFile::open(output);
        EXPECT_EQ(mix.frameCount(), c.frames);
        EXPECT_EQ(mix.sampleRate(), 48000);
        EXPECT_EQ(mix.channels(), int(c.channels));
        EXPECT_EQ(mix.format(), AudioFile::Format::aac);
        // decodeAll gives samples, not frames: 48,000 stereo frames are 96,000 values.
        EXPECT_EQ(qint64(mix.decodeAll().size()), c.frames * c.channels);
    }
}

TEST_F(AudioMixerTest, HearsEveryInputAtItsOwnLevelAndAOneChannelInputOnBothSides)
{
    // Both inputs last 2 s, 96,000 frames at 48 kHz and 88,200 at 44.1 kHz, so they overlap in
    // full. Their peaks add up to 0.6 at most, below full scale.
    const QString system = writeSine("system.caf", kStereo48, 440, 0.3f, 96000);
    const QString microphone = writeSine("microphone.wav", kMono44, 1000, 0.3f, 88200);
    const QString output = path("mix.m4a");
    AudioMixer::render({system, microphone}, output, 2, 48000);
    const std::vector<float> mix = AudioFile::open(output).decodeAll();
    ASSERT_EQ(mix.size(), size_t(2 * 96000));
    for (int channel = 0; channel < 2; ++channel) {
        // Mixing may not lower either tone: an average of the two files would give 0.15, outside
        // 0.3 ± 0.03. The 1,000 Hz tone comes from a one-channel file and is still expected in
        // both channels.
        for (const double frequency : {440.0, 1000.0})
            EXPECT_NEAR(test::toneLevel(mix, 2, channel, 48000, frequency, 9600, 86400), 0.3, 0.03)
                << frequency << " Hz in channel " << channel;
    }
}

TEST_F(AudioMixerTest, RefusesWhatItCantMix)
{
    const QStringList empty = write({{"empty.caf", kMono48, 0}, {"empty.wav", kMono44, 0}});
    const QStringList one = write({{"one.caf", kMono48, 4800}});
    QFile text(path("text.caf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no audio here\n");
    // Closing writes the buffered text to disk before render reads the file.
    text.close();
    const QString output = path("out.m4a");
    const struct {
        const char* name;
        QStringList inputs;
        quint32 channels;
        double rate;
        std::optional<AudioMixer::MixError> error;   // absent: the file's own error
    } cases[] = {
        {"no input has frames", empty, 2, 48000, AudioMixer::MixError::noAudio()},
        {"no input at all", {}, 2, 48000, AudioMixer::MixError::noAudio()},
        {"no channels", one, 0, 48000, AudioMixer::MixError::renderFailed()},
        {"a rate that is no whole number", one, 2, 44100.5, AudioMixer::MixError::renderFailed()},
        {"no rate", one, 2, 0, AudioMixer::MixError::renderFailed()},
        {"an input that is no audio", one + QStringList{text.fileName()}, 2, 48000, std::nullopt},
        {"an input that isn't there", {path("missing.caf")}, 2, 48000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AudioMixer::render(c.inputs, output, c.channels, c.rate);
            ADD_FAILURE() << "rendered";
        } catch (const AudioMixer::MixError& error) {
            // Stops the test when the file's own error was expected, before the empty optional is
            // read below.
            ASSERT_TRUE(c.error.has_value()) << error.localizedDescription().toStdString();
            EXPECT_EQ(error, *c.error);
        } catch (const AudioFileError&) {
            EXPECT_FALSE(c.error.has_value());
        }
        // A refused render leaves no file, even when a good input came before the bad one. As the
        // cases share the path, a leftover would fail the later ones too.
        EXPECT_FALSE(QFile::exists(output));
    }
    // The input is fine here and the output's folder doesn't exist, so the error is the file's and
    // not a MixError.
    EXPECT_THROW(AudioMixer::render(one, path("missing/out.m4a"), 2, 48000), AudioFileError);
    EXPECT_EQ(AudioMixer::MixError::noAudio().localizedDescription(), QStringLiteral("There was no audio to mix."));
    EXPECT_EQ(AudioMixer::MixError::renderFailed().localizedDescription(), QStringLiteral("Mixing the audio failed."));
}

TEST_F(AudioMixerTest, ReplacesAFileAtTheOutput)
{
    const QString output = path("mix.m4a");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older mix");
    old.close();
    AudioMixer::render(write({{"one.caf", kMono48, 4800}}), output, 1, 48000);
    // The text that stood here is gone: the path opens as audio, with the 4,800 frames of the 48
    // kHz input.
    EXPECT_EQ(AudioFile::open(output).frameCount(), 4800);
}

} // namespace
