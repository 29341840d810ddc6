/*
 * Passes each operation to a KeychainPassword made anew for it from the credential's service,
 * variable and label.
 */
#include "Models/KeychainStorage.h"

#include "Platform/Secrets/KeychainPassword.h"

namespace pm {

KeychainPassword KeychainStorage::password(Credential credential)
{
    // Reading, writing and checking share these attributes; with another service or variable,
    // secrets already saved would no longer be found.
    return KeychainPassword(keychainService(credential), environmentVariable(credential), keychainLabel(credential));
}

std::optional<QString> KeychainStorage::read(Credential credential) const
{
    return password(credential).read();
}

void KeychainStorage::write(const std::optional<QString>& secret, Credential credential)
{
    password(credential).write(secret);
}

bool KeychainStorage::exists(Credential credential) const
{
    return password(credential).exists();
}

} // namespace pm
