#pragma once
// The secrets in the desktop keyring: each credential's item (its service, its variable as the
// account, its label), read, checked and written through KeychainPassword.
// Stateless; any thread.

#include "Models/SecretStorage.h"

namespace pm {

class KeychainPassword;

class KeychainStorage : public SecretStorage {
public:
    std::optional<QString> read(Credential credential) const override;
    // Throws KeychainPassword::Failure.
    void write(const std::optional<QString>& secret, Credential credential) override;
    bool exists(Credential credential) const override;

    static KeychainPassword password(Credential credential);
};

} // namespace pm
