#include "Transcription/ScriptedSpeechEngine.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace pm;

namespace {

struct Reply {
    std::optional<SliceTranscription> answer;
    QString failure;
};

// Calls the engine on a thread of its own under the given token, as a slice task would.
class Caller {
public:
    // The thread uses this object and the engine by reference, so both must outlive it; the audio
    // name and the token are copied.
    Caller(ScriptedSpeechEngine& engine, const QString& audio, const std::stop_token& token)
        : m_thread([this, &engine, audio, token] {
              const Cancellation::Scope scope(token);
              SpeechReport report;
              report.status = [this](const SpeechStatus& status) {
                  std::lock_guard lock(m_mutex);
                  m_statuses.append(status);
              };
              report.log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
              // An exception that left the thread's function would end the whole program, so it is
              // turned into text here.
              try {
                  m_reply.answer = engine.transcribe(audio, QStringLiteral("Call"), {}, report);
              } catch (const std::exception& error) {
                  m_reply.failure = AppError::description(error);
              }
          })
    {
    }

    // Must be called exactly once: a second join throws, and destroying a thread that was not
    // joined terminates the program. The join also makes reading the reply without the lock
    // correct.
    Reply finish()
    {
        m_thread.join();
        return m_reply;
    }

    QList<SpeechStatus> statuses()
    {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }

private:
    std::mutex m_mutex;
    QList<SpeechStatus> m_statuses;
    Reply m_reply;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the mutex, the list and the reply.
    std::thread m_thread;
};

SliceTranscription said(const QString& text)
{
    return {text, {}, {}, std::nullopt, false};
}

} // namespace

TEST(ScriptedSpeechEngine, ReadsThePartFromTheSliceFilesName)
{
    // The digits must follow "part-" directly, with or without an extension; names that don't fit
    // give 0.
    const struct {
        QString audio;
        int part;
    } cases[] = {
        {"/tmp/Parleyminder-1/part-1.m4a", 1}, {"part-12.flac", 12}, {"/a/part-7", 7},
        {"part-.wav", 0},                      {"part-x3.wav", 0},   {"slice.m4a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptedSpeechEngine::partNumber(c.audio), c.part) << c.audio.toStdString();
}

TEST(ScriptedSpeechEngine, AnswersFromItsScriptAndRecordsTheCalls)
{
    ScriptedSpeechEngine engine({}, QMap<int, SliceTranscription>{{2, said("two")}});
    const std::stop_source never;
    Caller answered(engine, "part-2.wav", never.get_token());
    EXPECT_EQ(answered.finish().answer, said("two"));
    EXPECT_EQ(answered.statuses(), QList<SpeechStatus>{SpeechStatus::transcribing()});
    Caller missing(engine, "part-4.wav", never.get_token());
    const Reply failed = missing.finish();
    EXPECT_FALSE(failed.answer);
    EXPECT_EQ(failed.failure, "Unexpected answer from Fake: no answer for part 4");
    ASSERT_EQ(engine.calls().size(), 2);
    EXPECT_EQ(engine.calls()[0].name, "Call");
    // The call that failed is recorded too, and it no longer counts as running.
    EXPECT_EQ(engine.calls()[1].part, 4);
    EXPECT_EQ(engine.running(), 0);
    EXPECT_EQ(engine.most(), 1);
}

TEST(ScriptedSpeechEngine, HeldCallsWaitTogetherUntilReleasedOrCancelled)
{
    ScriptedSpeechEngine engine({}, [](int part) { return said(QString::number(part)); });
    engine.hold();
    std::stop_source first;
    std::stop_source second;
    Caller one(engine, "part-1.wav", first.get_token());
    Caller two(engine, "part-2.wav", second.get_token());
    // Waiting until both calls are inside the engine makes the later peak of 2 certain rather than
    // a matter of timing.
    while (engine.running() < 2)
        std::this_thread::yield();
    // The argument is a part number, not a count: part 2 goes on while part 1 stays held until its
    // own token stops it.
    engine.release(2);
    EXPECT_EQ(two.finish().answer, said("2"));
    first.request_stop();
    const Reply cancelled = one.finish();
    EXPECT_FALSE(cancelled.answer);
    EXPECT_EQ(cancelled.failure, CancellationError().localizedDescription());
    EXPECT_EQ(engine.calls().size(), 2);
    EXPECT_EQ(engine.running(), 0);
    EXPECT_EQ(engine.most(), 2);
}
