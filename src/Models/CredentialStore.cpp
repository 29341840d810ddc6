/*
 * Answers where a credential comes from by asking the storage first and the environment snapshot
 * second. secret() hands what it reads to SecretMask before returning it; source() follows the
 * same order but asks the storage only whether an item exists.
 */
#include "Models/CredentialStore.h"

#include "Foundation/SecretMask.h"
#include "Foundation/Trimming.h"
#include "Models/KeychainStorage.h"

#include <QProcessEnvironment>

namespace pm {

CredentialStore CredentialStore::system()
{
    return {std::make_shared<KeychainStorage>(), processEnvironment()};
}

QHash<QString, QString> CredentialStore::processEnvironment()
{
    const QProcessEnvironment process = QProcessEnvironment::systemEnvironment();
    QHash<QString, QString> variables;
    for (const QString& name : process.keys())
        variables.insert(name, process.value(name));
    return variables;
}

std::optional<QString> CredentialStore::environmentKey(Credential credential) const
{
    const auto found = environment.constFind(environmentVariable(credential));
    if (found == environment.constEnd())
        return std::nullopt;
    // A variable holding " abc " gives "abc"; one holding only blanks counts as absent, so it
    // never passes for a credential.
    const QString value = Trimming::trimmed(*found, Trimming::isWhiteSpace);
    if (value.isEmpty())
        return std::nullopt;
    SecretMask::hold(value);
    return value;
}

std::optional<CredentialStore::Secret> CredentialStore::secret(Credential credential) const
{
    // Both are the program's to keep out of what it shows, whichever of them is used.
    const std::optional<QString> variable = environmentKey(credential);
    // The saved value goes out as the storage gives it, with no trimming here. Any value the
    // storage returns wins, even over a variable that is set.
    if (std::optional<QString> saved = storage->read(credential)) {
        SecretMask::hold(*saved);
        return Secret{*saved, Source::settings};
    }
    if (variable)
        return Secret{*variable, Source::environment};
    return std::nullopt;
}

std::optional<CredentialStore::Source> CredentialStore::source(Credential credential) const
{
    if (storage->exists(credential))
        return Source::settings;
    if (environmentKey(credential))
        return Source::environment;
    return std::nullopt;
}

} // namespace pm
