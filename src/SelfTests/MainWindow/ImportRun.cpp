/*
 * Runs one audio import on a worker and turns success, cancellation and failure alike into one
 * outcome value, which the waiting caller picks up on the main thread.
 */
#include "SelfTests/MainWindow/ImportRun.h"

#include "Foundation/AppError.h"
#include "Recording/AudioImport.h"
#include "SelfTests/MainWindow/MainWindowChecks.h"

#include <QFileInfo>

namespace pm {

QString ImportRun::Outcome::description() const
{
    if (recording)
        return QStringLiteral("recording: ") + QFileInfo(*recording).fileName();
    return QStringLiteral("failed: ") + reason;
}

ImportRun::ImportRun(const QString& source, const QString& folder)
{
    // Source and folder are captured by value: the worker may still need them after the
    // constructor's reference arguments are gone.
    m_work.start<Outcome>(
        [source, folder](const std::stop_token&) {
            Outcome outcome;
            try {
                outcome.recording = AudioImport::importFile(source, folder);
            } catch (const CancellationError& error) {
                // Handlers are tried in order, so the cancellation stands ahead of the general
                // one, which has no flag to set.
                outcome.reason = AppError::description(error);
                outcome.isCancellation = true;
            } catch (const std::exception& error) {
                outcome.reason = AppError::description(error);
            } catch (...) {
                // Nothing to describe: the outcome is a failure without a reason.
            }
            return outcome;
        },
        [this](Outcome outcome) { m_outcome = std::move(outcome); });
}

std::optional<ImportRun::Outcome> ImportRun::wait(double seconds)
{
    MainWindowChecks::waitUntil(seconds, [this] { return m_outcome.has_value(); });
    // A copy, not a move: a second wait returns the same outcome again, at once.
    return m_outcome;
}

QString ImportRun::description(const std::optional<Outcome>& outcome)
{
    return outcome ? outcome->description() : QStringLiteral("no outcome");
}

} // namespace pm
