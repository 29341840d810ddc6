/*
 * Keeps secrets in a mutex-guarded map in which an entry is never blank: write() trims what it is
 * given and removes the entry when nothing is left.
 */
#include "Models/MemorySecrets.h"

#include "Foundation/Trimming.h"

namespace pm {

MemorySecrets::MemorySecrets(const QHash<Credential, QString>& secrets)
{
    // Going through write() gives the starting secrets the same trimming, and blank ones leave no
    // entry.
    for (auto it = secrets.begin(); it != secrets.end(); ++it)
        write(it.value(), it.key());
}

std::optional<QString> MemorySecrets::read(Credential credential) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_secrets.constFind(credential);
    return found == m_secrets.constEnd() ? std::nullopt : std::optional(*found);
}

void MemorySecrets::write(const std::optional<QString>& secret, Credential credential)
{
    const QString text = Trimming::trimmed(secret.value_or(QString()), Trimming::isWhiteSpace);
    const std::lock_guard lock(m_mutex);
    if (text.isEmpty())
        m_secrets.remove(credential);
    else
        m_secrets.insert(credential, text);
}

bool MemorySecrets::exists(Credential credential) const
{
    const std::lock_guard lock(m_mutex);
    return m_secrets.contains(credential);
}

} // namespace pm
