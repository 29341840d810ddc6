/*
 * Maps a transcription state and the presence of a transcript to the one mark a sidebar row shows.
 * A countdown, a run or a failure wins over an existing transcript.
 */
#include "MainWindow/Toolkit/TranscriptionBadge.h"

#include "Platform/Symbols/SymbolName.h"
#include "UI/SystemColors.h"

namespace pm {

TranscriptionBadge TranscriptionBadge::of(const std::optional<AppModel::TranscriptionState>& state,
                                          bool hasTranscript)
{
    using StateKind = AppModel::TranscriptionState::Kind;
    // No state is treated as done, so the transcript alone decides: with one the badge is
    // `transcribed`, without one it stays empty.
    const StateKind kind = state ? state->kind : StateKind::done;
    switch (kind) {
    case StateKind::countdown:
        return {Kind::countdown, state->until, "timer"_symbol, tr("Transcription starts soon"), {}};
    case StateKind::running: {
        const QString label = state->progress.label();
        return {Kind::running, {}, {}, label, label};
    }
    case StateKind::failed:
        return {Kind::failed, {}, "exclamationmark.triangle.fill"_symbol,
                tr("Transcription failed: %1").arg(state->message), tr("Transcription failed")};
    // A cancelled run may leave an earlier transcript in place, so it takes the same test as done.
    case StateKind::done:
    case StateKind::cancelled:
        break;
    }
    if (!hasTranscript)
        return {};
    return {Kind::transcribed, {}, "text.alignleft"_symbol, tr("Transcribed"), tr("Transcribed")};
}

QString TranscriptionBadge::countdownText(qint64 seconds)
{
    //: %1 = the seconds left before the transcription starts
    return tr("%1 s").arg(seconds);
}

QColor TranscriptionBadge::tint(const QColor& secondary) const
{
    return kind == Kind::failed ? SystemColors::orange() : secondary;
}

} // namespace pm
