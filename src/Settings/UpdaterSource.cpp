/*
 * Answers the Updates section by passing each call straight to the updater and relaying its
 * changed signal; nothing is stored here, so no value can go stale.
 */
#include "Settings/UpdaterSource.h"

#include "Update/Updater.h"

namespace pm {

UpdaterSource::UpdaterSource(Updater& updater, QObject* parent) : UpdatesSource(parent), m_updater(updater)
{
    connect(&m_updater, &Updater::changed, this, &UpdatesSource::changed);
}

bool UpdaterSource::isConfigured() const
{
    return m_updater.isConfigured();
}

QString UpdaterSource::version() const
{
    return m_updater.versionText();
}

std::optional<QDateTime> UpdaterSource::lastCheck() const
{
    return m_updater.lastCheck();
}

void UpdaterSource::checkNow()
{
    m_updater.checkNow();
}

} // namespace pm
