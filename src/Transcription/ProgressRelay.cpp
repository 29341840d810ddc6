/*
 * Keeps one of two modes and passes progress to the caller's function. Until setParts is first
 * called, update remembers the step of each part and forwards it. From then on update works from
 * the counts last given to setParts, and the remembered steps are no longer read.
 */
#include "Transcription/ProgressRelay.h"

namespace pm {

void ProgressRelay::report(const TranscriptionProgress& progress) const
{
    if (m_report)
        m_report(progress);
}

void ProgressRelay::setParts(int done, int count)
{
    m_isParallel = true;
    m_done = done;
    m_count = count;
    report(TranscriptionProgress::transcribingParts(done, count));
}

void ProgressRelay::update(int part, int of, const SpeechStatus& status)
{
    using Kind = SpeechStatus::Kind;
    // With counts 2 of 5, a rate limit replaces the count on show, and its end brings 2 of 5 back.
    // Other statuses are dropped here.
    if (m_isParallel) {
        if (status.kind == Kind::rateLimited)
            report(TranscriptionProgress::rateLimited(part, m_count, status.provider));
        else if (status.kind == Kind::rateLimitOver)
            report(TranscriptionProgress::transcribingParts(m_done, m_count));
        return;
    }
    switch (status.kind) {
    case Kind::uploading:
        m_steps.insert(part, TranscriptionProgress::uploading(part, of));
        report(m_steps.value(part));
        break;
    case Kind::transcribing:
        m_steps.insert(part, TranscriptionProgress::transcribing(part, of));
        report(m_steps.value(part));
        break;
    case Kind::rateLimited:
        report(TranscriptionProgress::rateLimited(part, of, status.provider));
        break;
    case Kind::rateLimitOver:
        // A limit can end before the part has reported any step; then there is nothing to go back
        // to.
        if (m_steps.contains(part))
            report(m_steps.value(part));
        break;
    }
}

} // namespace pm
