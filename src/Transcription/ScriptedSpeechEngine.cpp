/*
 * Answers a call in fixed steps: record it, report a status, show the file to the observer, wait
 * for release, run the script. One mutex guards the records, the observer and the release state,
 * and it is not held while the report, observer or script runs. Tests steer the calls from another
 * thread through hold and the release methods.
 */
#include "Transcription/ScriptedSpeechEngine.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Transcription/TranscriptionError.h"

#include <QScopeGuard>

namespace pm {

namespace {
constexpr qsizetype kPrefixLength = 5;  // "part-"
}

ScriptedSpeechEngine::ScriptedSpeechEngine(SpeechLimits limits, Script script)
    : m_limits(std::move(limits)), m_script(std::move(script))
{
}

ScriptedSpeechEngine::ScriptedSpeechEngine(SpeechLimits limits, QMap<int, SliceTranscription> answers)
    : ScriptedSpeechEngine(std::move(limits), [answers = std::move(answers)](int part) {
          if (!answers.contains(part))
              throw TranscriptionError::invalidResponse(QStringLiteral("Fake"), QStringLiteral("no answer for part %1").arg(part));
          return answers.value(part);
      })
{
}

int ScriptedSpeechEngine::partNumber(const QString& audio)
{
    bool ok = false;
    // "part-12.m4a" gives 12. The prefix is skipped by length and not compared.
    const int part = FilePaths::nameWithoutExtension(audio).mid(kPrefixLength).toInt(&ok, 10);
    return ok ? part : 0;
}

SliceTranscription ScriptedSpeechEngine::transcribe(const QString& audio, const QString& name,
                                                    const TranscriptionOptions& options, const SpeechReport& report)
{
    const int part = partNumber(audio);
    {
        std::lock_guard lock(m_mutex);
        m_calls.append({name, options, part});
        // Counting up and updating the peak under one lock keeps the peak exact when calls
        // overlap.
        m_most = std::max(m_most, ++m_running);
    }
    // Also runs when the script throws or the wait is cancelled, so the running count comes back
    // down.
    const auto ended = qScopeGuard([this] {
        std::lock_guard lock(m_mutex);
        --m_running;
    });
    report.status(SpeechStatus::transcribing());
    // Called through a copy made under the lock: the mutex isn't recursive, so an observer calling
    // calls() or release() with it held would deadlock.
    Observer observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_observer;
    }
    if (observer)
        observer(audio, part);
    waitUntilReleased(part);
    return m_script(part);
}

void ScriptedSpeechEngine::waitUntilReleased(int part)
{
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping, so a part released ahead of its call passes
    // straight through.
    m_released.wait(lock, Cancellation::current(),
                    [&] { return !m_holding || m_allReleased || m_releasedParts.contains(part); });
    lock.unlock();
    // The wait also returns on cancellation with the part still held; this check throws then,
    // before the script is asked.
    Cancellation::check();
}

void ScriptedSpeechEngine::setObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void ScriptedSpeechEngine::hold()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void ScriptedSpeechEngine::release(int part)
{
    std::lock_guard lock(m_mutex);
    m_releasedParts.insert(part);
    m_released.notify_all();
}

void ScriptedSpeechEngine::releaseAll()
{
    std::lock_guard lock(m_mutex);
    // Nothing resets this flag, so a later hold() no longer stops calls.
    m_allReleased = true;
    m_released.notify_all();
}

QList<ScriptedSpeechEngine::Call> ScriptedSpeechEngine::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int ScriptedSpeechEngine::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

int ScriptedSpeechEngine::most() const
{
    std::lock_guard lock(m_mutex);
    return m_most;
}

} // namespace pm
