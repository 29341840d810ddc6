/*
 * Runs one callable on a thread and keeps how it ended behind a mutex. The thread stores value,
 * outcome and end flag in one locked step, so a reader finds either a running call or a complete
 * result.
 */
#include "SelfTests/Catalog/SectionWorker.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"

namespace pm {

SectionWorker::SectionWorker(std::function<QString()> call)
    : m_thread([this, call = std::move(call)](const std::stop_token& stop) {
        const Cancellation::Scope scope(stop);
        std::optional<QString> value;
        const CatalogChecks::Attempt outcome = CatalogChecks::attempt([&] {
            value = call();
            return true;
        });
        // Locked only after the call returned, so hasEnded() and written() don't block while it
        // works.
        std::lock_guard hold(m_mutex);
        m_value = std::move(value);
        m_outcome = outcome;
        m_ended = true;
    })
{
}

SectionWorker::~SectionWorker()
{
    // A call that ignores the stop request holds the destructor at the join until it returns.
    m_thread.request_stop();
    m_thread.join();
}

void SectionWorker::cancel()
{
    m_thread.request_stop();
}

bool SectionWorker::hasEnded() const
{
    std::lock_guard hold(m_mutex);
    return m_ended;
}

bool SectionWorker::waitForEnd() const
{
    return CatalogChecks::eventually([this] { return hasEnded(); });
}

QString SectionWorker::value() const
{
    std::lock_guard hold(m_mutex);
    return m_value.value_or(QString());
}

CatalogChecks::Attempt SectionWorker::outcome() const
{
    std::lock_guard hold(m_mutex);
    return m_outcome;
}

QString SectionWorker::written() const
{
    std::lock_guard hold(m_mutex);
    if (!m_ended)
        return QStringLiteral("running");
    if (m_value)
        return QStringLiteral("success(%1)").arg(*m_value);
    QString kind = QStringLiteral("error");
    try {
        // Reached only when the call ended without a value. An error that isn't an AppError keeps
        // the kind "error".
        std::rethrow_exception(m_outcome.error);
    } catch (const AppError& error) {
        kind = error.typeAndCase();
    } catch (...) {
    }
    return QStringLiteral("failure(%1: %2)").arg(kind, m_outcome.message);
}

} // namespace pm
