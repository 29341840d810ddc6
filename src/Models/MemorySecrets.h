#pragma once
// Secrets kept in memory, in place of the keyring where the real one must not be touched
// (checks, tests). Keeps what the keyring keeps: the trimmed secret; blank removes.
// Owns its map under a mutex; any thread.

#include "Models/SecretStorage.h"

#include <QHash>
#include <mutex>

namespace pm {

class MemorySecrets : public SecretStorage {
public:
    MemorySecrets() = default;
    explicit MemorySecrets(const QHash<Credential, QString>& secrets);

    std::optional<QString> read(Credential credential) const override;
    void write(const std::optional<QString>& secret, Credential credential) override;
    bool exists(Credential credential) const override;

private:
    mutable std::mutex m_mutex;
    QHash<Credential, QString> m_secrets;
};

} // namespace pm
